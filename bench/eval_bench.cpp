// Evaluations per second over the benchmark positions and positions from random legal games:
// full window and a narrow window (lazy exits), with the pawn hash cold and warm.

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "board/Board.h"
#include "board/MoveIterator.h"
#include "common/Identity.h"
#include "common/Startup.h"
#include "eval/Evaluator.h"

namespace {

constexpr int32_t RANDOM_GAMES = 64;
constexpr int32_t MAX_GAME_PLIES = 100;
// Each game gives at most 34 positions, those after plies 0, 3, 6 up to 99, so 64 games add no
// more than 2176.
constexpr int32_t SAMPLE_EVERY_PLIES = 3;
constexpr double MINIMUM_SECONDS = 1.0;

// Plays one game of uniformly drawn legal moves, keeping every few positions.
void playRandomGame(std::mt19937& generator, std::vector<Board>& positions) {
    Board board;
    // castlingAllowed reads inCheck, and isLegal passes castling moves untested, so the flag has
    // to be fresh before moves are generated. It is renewed after each move below for the same
    // reason.
    board.computeInCheck(board.sideToMove);
    for (int32_t ply = 0; ply < MAX_GAME_PLIES; ++ply) {
        MoveIterator list;
        board.generateAll(list, board.sideToMove);
        std::vector<Move> legal;
        // The generator's moves are pseudo-legal. Drawing from the filtered list keeps a king from
        // being left in check.
        for (uint64_t index = 0; index < list.count; ++index)
            if (board.isLegal(list.at(index))) legal.push_back(list.at(index));
        // An empty list means mate or stalemate. Returning here also keeps the size minus one
        // below from wrapping around.
        if (legal.empty() || board.halfmoveClock >= 100) return;
        const uint32_t last = static_cast<uint32_t>(legal.size() - 1);
        // The game only goes forward, so the record is filled by doMove and then dropped.
        UndoRecord undo;
        board.doMove(legal[std::uniform_int_distribution<uint32_t>(0, last)(generator)], undo);
        board.computeInCheck(board.sideToMove);
        if (ply % SAMPLE_EVERY_PLIES == 0) positions.push_back(board);
    }
}

std::vector<Board> benchmarkPositions() {
    std::vector<Board> positions;
    for (const char* fen : benchPositions) {
        Board board;
        board.setFen(fen);
        // setFen leaves inCheck false whatever the position, so it is computed before the copy is
        // stored.
        board.computeInCheck(board.sideToMove);
        positions.push_back(board);
    }
    // The fixed seed gives the same games on each run, which makes speeds and score sums
    // comparable. The standard leaves the distribution's algorithm to the library, so another
    // standard library may draw different games.
    std::mt19937 generator(20240611u);
    for (int32_t game = 0; game < RANDOM_GAMES; ++game) playRandomGame(generator, positions);
    return positions;
}

// Repeats passes over all positions until enough time has gone by. A cold pass
// spoils each position's pawn-hash line just before evaluating it, so every probe misses.
double evaluationsPerSecond(Evaluator& evaluator, const std::vector<Board>& positions, int32_t alpha, int32_t beta,
                    bool coldPawnHash) {
    using Clock = std::chrono::steady_clock;
    evaluator.clearPawnHash();
    // This untimed pass warms the pawn hash and the processor caches before the clock starts.
    for (const Board& board : positions) evaluator.evaluate(board, alpha, beta);
    int64_t evaluations = 0;
    const Clock::time_point start = Clock::now();
    double seconds = 0;
    do {
        for (const Board& board : positions) {
            // A key never equals its own complement, so the stored entry cannot match. Masking
            // with the size minus one picks a valid line only while PAWN_HASH_ENTRIES is a power
            // of two.
            if (coldPawnHash) evaluator.pawnHash[board.pawnKey & (PAWN_HASH_ENTRIES - 1)].key = ~board.pawnKey;
            evaluator.evaluate(board, alpha, beta);
        }
        evaluations += static_cast<int64_t>(positions.size());
        // The clock is read once per pass, not per evaluation, so its cost hardly counts. At least
        // one full pass is timed.
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
    } while (seconds < MINIMUM_SECONDS);
    return static_cast<double>(evaluations) / seconds;
}

// The sum of all scores identifies the values, so that two builds can be compared.
int64_t scoreSum(Evaluator& evaluator, const std::vector<Board>& positions, int32_t alpha, int32_t beta) {
    int64_t sum = 0;
    for (const Board& board : positions) sum += evaluator.evaluate(board, alpha, beta);
    return sum;
}

// Asks a freshly set up state, without the evaluator, whether its combined score would end the
// evaluation early in this window. The list must not be empty, because its size is the divisor.
double lazyExitShare(const std::vector<Board>& positions, int32_t alpha, int32_t beta) {
    int64_t exits = 0;
    for (const Board& board : positions) {
        EvalState state;
        state.setUp(board);
        if (state.exitsLazily(state.combinedScore(), alpha, beta)) ++exits;
    }
    return static_cast<double>(exits) / static_cast<double>(positions.size());
}

}  // namespace

int main() {
    // The tables are filled before the first Board is built, since its constructor already places
    // pieces and computes keys.
    initStartupTables();

    const std::vector<Board> positions = benchmarkPositions();
    const std::unique_ptr<Evaluator> evaluator = std::make_unique<Evaluator>();
    std::printf("%zu positions (%d benchmark positions, the rest from %d random games)\n", positions.size(),
                BENCH_POSITION_COUNT, RANDOM_GAMES);

    struct Window {
        const char* name;
        int32_t alpha;
        int32_t beta;
    };
    const Window windows[] = {{"full window -15000..15000", -MATE_SCORE, MATE_SCORE}, {"narrow window -1..1", -1, 1}};
    for (const Window& window : windows) {
        std::printf("%s: lazy exits %.1f%%, score sum %" PRId64 "\n", window.name,
                    100.0 * lazyExitShare(positions, window.alpha, window.beta),
                    scoreSum(*evaluator, positions, window.alpha, window.beta));
        // The order of the two runs does not matter, because evaluationsPerSecond clears the pawn
        // hash and warms up again on each call.
        for (const bool cold : {true, false})
            std::printf("  pawn hash %s: %.0f evaluations/s\n", cold ? "cold" : "warm",
                        evaluationsPerSecond(*evaluator, positions, window.alpha, window.beta, cold));
    }
    return 0;
}
