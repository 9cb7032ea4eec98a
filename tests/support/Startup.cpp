#include <gtest/gtest.h>

#include "common/Magic.h"
#include "common/PieceSquare.h"
#include "common/Random.h"
#include "search/Reductions.h"

namespace {

// The start-up tables, built once before any test in the order the program builds them.
class StartupEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        initMagicTables();
        seedRandom();
        initSquareDistance();
        initZobristAndPst();
        initReductionTables();
    }
};

const ::testing::Environment* const startupEnvironment =
    ::testing::AddGlobalTestEnvironment(new StartupEnvironment);

}  // namespace
