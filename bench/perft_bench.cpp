// Perft speed: leaves per second of the staged move iterator's tree, every leaf move made and taken back.
#include <chrono>
#include <cstdio>

#include "board/Board.h"
#include "common/Startup.h"
#include "search/SearchContext.h"

namespace {

// One position with its depth and the known number of leaves, which turns the speed test into a
// check of move generation too.
struct PerftRun {
    const char* name;
    const char* fen;
    int32_t depth;
    int64_t expectedLeaves;
};

const PerftRun runs[] = {
    {"start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 6, 119060324},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 5, 193690690},
};

}  // namespace

int main() {
    initStartupTables();
    searchContext.outputEnabled = false;

    int64_t totalLeaves = 0;
    double totalSeconds = 0;
    bool allCorrect = true;
    for (const PerftRun& run : runs) {
        Board board;
        board.setFen(run.fen);
        // Each run starts without history or killers, so the first position leaves no ordering
        // data to the second.
        searchContext.clearHistoryAndKillers();
        const auto start = std::chrono::steady_clock::now();
        const int64_t leaves = searchContext.perft(board, run.depth, 1);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        totalLeaves += leaves;
        totalSeconds += seconds;
        // One wrong count stays recorded to the end and makes the program return 1, while the
        // remaining runs are still timed.
        allCorrect = allCorrect && leaves == run.expectedLeaves;
        std::printf("%-15s depth %d: %lld leaves in %.3f s, %.2f M leaves/s%s\n", run.name, run.depth,
                    static_cast<long long>(leaves), seconds, leaves / seconds / 1e6,
                    leaves == run.expectedLeaves ? "" : "  WRONG COUNT");
    }
    // Dividing the sums weights each run by its time. Runs of 100 M leaves in 1 s and in 4 s give
    // 40 M/s, not the mean of 62.5.
    std::printf("total: %.2f M leaves/s\n", totalLeaves / totalSeconds / 1e6);
    return allCorrect ? 0 : 1;
}
