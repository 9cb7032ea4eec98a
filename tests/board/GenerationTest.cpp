/*
 * Checks the move generators of Board, first with exact lists for small positions and then by
 * comparing generators with one another. The generators may return moves that leave the king in
 * check, so the tests that need legal moves filter the lists through isLegal. The helper generate
 * sets up a position, runs one generator and returns the moves as text, in the order they were
 * produced. The longer tests play random games from fixed seeds and repeat their comparison at
 * each suitable position on the way.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "BoardTestSupport.h"

namespace {

using boardtest::fromFen;
using boardtest::moveTexts;
using Texts = std::vector<std::string>;

enum class Generator { All, Captures, Quiets, QuietPromotions, Evasions, QuietChecks };

// Runs the chosen generator for the side to move. The check flag is stored first, as
// boardtest::legalMoves does, because setting up the list alone does not refresh it.
Texts generate(const char* fen, Generator generator) {
    Board board = fromFen(fen);
    board.computeInCheck(board.sideToMove);
    MoveIterator list;
    const int32_t side = board.sideToMove;
    switch (generator) {
        case Generator::All: board.generateAll(list, side); break;
        case Generator::Captures: board.generateCaptures(list, side); break;
        case Generator::Quiets: board.generateQuiets(list, side); break;
        // This generator takes a mask of target squares; passing the empty ones lets every
        // unblocked push through.
        case Generator::QuietPromotions: board.generateQuietPromotions(list, side, board.emptySquares()); break;
        case Generator::Evasions: board.generateEvasions(list, side); break;
        case Generator::QuietChecks: board.generateQuietChecks(list, side); break;
    }
    return moveTexts(list);
}

bool has(const Texts& texts, const std::string& move) { return std::find(texts.begin(), texts.end(), move) != texts.end(); }

// The order is part of the expectation: pawns from the a-file to the h-file, the single step
// before the double one, then the knights. No capture exists here, so the full list and the quiet
// list are the same twenty moves.
TEST(BoardGeneration, StartPositionInGenerationOrder) {
    const char* const start = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    const Texts expected = {"a2a3", "a2a4", "b2b3", "b2b4", "c2c3", "c2c4", "d2d3", "d2d4", "e2e3", "e2e4",
                            "f2f3", "f2f4", "g2g3", "g2g4", "h2h3", "h2h4", "b1a3", "b1c3", "g1f3", "g1h3"};
    EXPECT_EQ(generate(start, Generator::All), expected);
    EXPECT_EQ(generate(start, Generator::Quiets), expected);
    EXPECT_TRUE(generate(start, Generator::Captures).empty());
}

TEST(BoardGeneration, PawnMoves) {
    // En passant belongs to the captures, and it is found only when the FEN names the square. The
    // next line has the same pawns without it and expects nothing.
    EXPECT_EQ(generate("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", Generator::Captures), Texts{"e5d6"});
    EXPECT_TRUE(generate("4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", Generator::Captures).empty());

    const char* const promotion = "r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1";
    // Promotions come out as queen, knight, rook, bishop. The push to b8 must be absent here,
    // although it also promotes, because it captures nothing.
    EXPECT_EQ(generate(promotion, Generator::Captures), (Texts{"b7a8q", "b7a8n", "b7a8r", "b7a8b"}));
    const Texts pushes = {"b7b8q", "b7b8n", "b7b8r", "b7b8b"};
    EXPECT_EQ(generate(promotion, Generator::QuietPromotions), pushes);
    const Texts quiets = generate(promotion, Generator::Quiets);
    // The promoting pushes must be the first four entries of the quiet list, ahead of the king's
    // moves.
    EXPECT_EQ(Texts(quiets.begin(), quiets.begin() + 4), pushes);

    // A piece on e3 stops both steps of the pawn. On e4, in the position further down, it stops
    // only the double one.
    EXPECT_FALSE(has(generate("4k3/8/8/8/8/4n3/4P3/K7 w - - 0 1", Generator::Quiets), "e2e3"));
    EXPECT_FALSE(has(generate("4k3/8/8/8/8/4n3/4P3/K7 w - - 0 1", Generator::Quiets), "e2e4"));
    const Texts oneStep = generate("4k3/8/8/8/4n3/8/4P3/K7 w - - 0 1", Generator::Quiets);
    EXPECT_TRUE(has(oneStep, "e2e3"));
    EXPECT_FALSE(has(oneStep, "e2e4"));
    EXPECT_FALSE(has(generate("4k3/3p4/3N4/8/8/8/8/K7 b - - 0 1", Generator::Quiets), "d7d5"));
}

// Castling is checked in full while it is generated, unlike other king moves: the king may not
// start in, cross or land on an attacked square, and the squares between king and rook must be
// empty. On the queen side, b1 must be empty but may be attacked.
TEST(BoardGeneration, CastlingOnlyWhenFullyLegal) {
    struct Case {
        const char* fen;
        const char* move;
        bool generated;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", true},
        {"4k3/8/8/8/8/8/8/4K2R b K - 0 1", "e1g1", false},
        {"4k3/8/8/8/8/8/7p/4K2R w K - 0 1", "e1g1", false},   // g1 attacked
        {"4k3/8/8/8/8/8/4p3/4K2R w K - 0 1", "e1g1", false},   // f1 attacked
        {"4k3/8/8/8/8/8/3p4/4K2R w K - 0 1", "e1g1", false},   // in check
        {"4k3/8/8/8/8/8/8/4KB1R w K - 0 1", "e1g1", false},    // f1 occupied
        {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1c1", true},
        {"1r2k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1c1", true},    // b1 attacked does not matter
        {"4k3/8/8/8/8/8/8/RN2K3 w Q - 0 1", "e1c1", false},    // b1 occupied does
        {"3rk3/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1c1", false},    // d1 attacked
        {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8g8", true},
        {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8c8", true},
    };
    for (const Case& test : cases)
        EXPECT_EQ(has(generate(test.fen, Generator::All), test.move), test.generated) << test.fen;

    Board castled = fromFen("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    // The flag is set by hand while the right and both pieces are still in place, which shows that
    // it suppresses castling by itself. The first call adds nothing, so the single move counted
    // after the flag is cleared comes from the second call.
    castled.castled[WHITE] = 1;
    MoveIterator list;
    castled.generateCastling(list, WHITE);
    EXPECT_EQ(list.count, 0u);
    castled.castled[WHITE] = 0;
    castled.generateCastling(list, WHITE);
    ASSERT_EQ(list.count, 1u);
    EXPECT_EQ(list.at(0).type, MOVE_CASTLING);
}

TEST(BoardGeneration, EvasionsTakeWholeCheckingLines) {
    // Blocks and captures on the line come before the king's moves. The list is not filtered for
    // legality: e1e2 is in it although the king would still stand on the rook's file.
    EXPECT_EQ(generate("4r2k/8/8/8/R7/2N5/8/4K3 w - - 0 1", Generator::Evasions),
              (Texts{"c3e2", "c3e4", "a4e4", "e1d1", "e1f1", "e1d2", "e1e2", "e1f2"}));
    // The line beyond the king belongs to the mask, so a3e3 appears though it does not help.
    EXPECT_TRUE(has(generate("4r2k/8/8/8/4K3/R7/8/8 w - - 0 1", Generator::Evasions), "a3e3"));
    // A knight's check: its capture and king moves only.
    EXPECT_EQ(generate("7k/8/8/8/6B1/5n2/8/4K3 w - - 0 1", Generator::Evasions),
              (Texts{"g4f3", "e1d1", "e1f1", "e1d2", "e1e2", "e1f2"}));
    // En passant removes the checking pawn.
    EXPECT_TRUE(has(generate("7k/8/8/3pP3/4K3/8/8/8 w - d6 0 1", Generator::Evasions), "e5d6"));
}

// Wherever the side to move is in check, the legal part of generateEvasions must equal the legal
// part of generateAll. At most 6 * 20 * 40 = 4800 positions are visited.
TEST(BoardGeneration, EvasionsCoverEveryLegalMove) {
    const char* const positions[] = {
        "4r2k/8/8/8/R7/2N5/8/4K3 w - - 0 1",
        "7k/8/8/3pP3/4K3/8/8/8 w - d6 0 1",
        "4k3/8/8/8/8/5n2/8/r3K2R w K - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1",
    };
    // The fixed seed makes the games repeatable, but each move is picked by its index in the legal
    // list. A change in the order of generateAll therefore leads to different games and a
    // different number of checks.
    std::mt19937 random(11);
    int32_t checksSeen = 0;
    for (const char* fen : positions) {
        for (int32_t game = 0; game < 20; ++game) {
            Board board = fromFen(fen);
            for (int32_t ply = 0; ply < 40; ++ply) {
                const std::vector<Move> legal = boardtest::legalMoves(board);
                if (legal.empty()) break;
                // The flag is current here because legalMoves has just stored it.
                if (board.inCheck) {
                    ++checksSeen;
                    MoveIterator evasions;
                    board.generateEvasions(evasions, board.sideToMove);
                    Texts legalEvasions;
                    for (uint64_t index = 0; index < evasions.count; ++index)
                        if (board.isLegal(evasions.at(index))) legalEvasions.push_back(boardtest::moveText(evasions.at(index)));
                    Texts expected;
                    for (const Move& move : legal) expected.push_back(boardtest::moveText(move));
                    // The two generators need not agree on order, so both lists are sorted.
                    // Comparing whole vectors also reveals a move that was generated twice.
                    std::sort(legalEvasions.begin(), legalEvasions.end());
                    std::sort(expected.begin(), expected.end());
                    ASSERT_EQ(legalEvasions, expected);
                }
                UndoRecord undo;
                board.doMove(legal[random() % legal.size()], undo);
            }
        }
    }
    // Without this bound the test would pass even if no game ever reached a check.
    EXPECT_GT(checksSeen, 50);
}

// Captures and quiets must split the full list without gap or overlap. A move in both halves would
// make the joined list longer than the full one. The positions bring in castling, promotions and
// en passant, where a move could most easily land in the wrong half or in neither.
TEST(BoardGeneration, CapturesAndQuietsTogetherAreAllMoves) {
    for (const char* fen : {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                            "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
                            "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3",
                            "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1"}) {
        Texts split = generate(fen, Generator::Captures);
        const Texts quiets = generate(fen, Generator::Quiets);
        split.insert(split.end(), quiets.begin(), quiets.end());
        Texts all = generate(fen, Generator::All);
        std::sort(split.begin(), split.end());
        std::sort(all.begin(), all.end());
        EXPECT_EQ(split, all) << fen;
    }
    // A position with 218 moves shows that MoveIterator holds very long lists.
    EXPECT_EQ(generate("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1", Generator::All).size(), 218u);
}

TEST(BoardGeneration, QuietChecks) {
    // Any move of the knight on g4 opens the g-file for the rook. From f6 and h6 the knight also
    // attacks g8 itself, so those moves give check in two ways.
    const Texts knightUncovers = generate("6k1/8/8/8/6N1/8/8/K5R1 w - - 0 1", Generator::QuietChecks);
    // For a missing move this returns the size of the list, which would still satisfy the
    // comparison below; hence the has checks first.
    const auto position = [&](const std::string& move) {
        return std::find(knightUncovers.begin(), knightUncovers.end(), move) - knightUncovers.begin();
    };
    ASSERT_TRUE(has(knightUncovers, "g4e3"));
    ASSERT_TRUE(has(knightUncovers, "g4f6"));
    ASSERT_TRUE(has(knightUncovers, "g4h6"));
    // g4e3, which only uncovers the rook, must come before g4f6, and g4f6 must not be listed a
    // second time for its double check.
    EXPECT_LT(position("g4e3"), position("g4f6"));
    EXPECT_EQ(std::count(knightUncovers.begin(), knightUncovers.end(), "g4f6"), 1);

    EXPECT_TRUE(has(generate("8/8/8/8/8/4K3/8/R2B3k w - - 0 1", Generator::QuietChecks), "d1b3"));
    // The king standing between its rook and the enemy king gets no uncovering moves.
    const Texts kingBetween = generate("8/8/8/8/8/8/8/R3K2k w - - 0 1", Generator::QuietChecks);
    for (const std::string& move : kingBetween) EXPECT_NE(move.substr(0, 2), "e1") << move;

    // Castling counts as a quiet check when the rook arrives on the enemy king's file: with that
    // king on f8 the rook on f1 gives check, with the king on g8 it does not.
    EXPECT_TRUE(has(generate("5k2/8/8/8/8/8/8/4K2R w K - 0 1", Generator::QuietChecks), "e1g1"));
    EXPECT_FALSE(has(generate("6k1/8/8/8/8/8/8/4K2R w K - 0 1", Generator::QuietChecks), "e1g1"));
}

// The quiet-check candidates are quiet moves of the position, each appended once.
TEST(BoardGeneration, QuietChecksAreDistinctQuietMoves) {
    std::mt19937 random(5);
    int32_t candidates = 0;
    for (const char* fen : {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                            "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
                            "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"}) {
        for (int32_t game = 0; game < 10; ++game) {
            Board board = fromFen(fen);
            for (int32_t ply = 0; ply < 40; ++ply) {
                const std::vector<Move> legal = boardtest::legalMoves(board);
                if (legal.empty()) break;
                // Positions in check are skipped, and the games simply play on through them.
                if (!board.inCheck) {
                    MoveIterator checks;
                    MoveIterator quiets;
                    board.generateQuietChecks(checks, board.sideToMove);
                    board.generateQuiets(quiets, board.sideToMove);
                    Texts checkTexts = moveTexts(checks);
                    const Texts quietTexts = moveTexts(quiets);
                    for (const std::string& move : checkTexts) ASSERT_TRUE(has(quietTexts, move)) << move;
                    std::sort(checkTexts.begin(), checkTexts.end());
                    // Sorting puts equal texts side by side, so one pass over neighbours finds a
                    // duplicate.
                    ASSERT_EQ(std::adjacent_find(checkTexts.begin(), checkTexts.end()), checkTexts.end());
                    candidates += static_cast<int32_t>(checkTexts.size());
                }
                UndoRecord undo;
                board.doMove(legal[random() % legal.size()], undo);
            }
        }
    }
    EXPECT_GT(candidates, 100);
}

}  // namespace
