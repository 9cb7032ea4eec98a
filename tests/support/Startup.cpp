#include <gtest/gtest.h>

#include "common/Startup.h"
#include "search/Reductions.h"

namespace {

// The start-up tables, built once before any test in the order the program builds them.
class StartupEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        initStartupTables();
        initReductionTables();
    }
};

const ::testing::Environment* const startupEnvironment =
    ::testing::AddGlobalTestEnvironment(new StartupEnvironment);

}  // namespace
