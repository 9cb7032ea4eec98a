#include <cstddef>
#include <cstdint>
#include <string>

#include "board/Board.h"
#include "fuzz/FuzzStartup.h"
#include "search/SearchContext.h"

// Any text as a move list stops at its first bad token and never corrupts the board.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = buildStartupTables();
    (void)ready;
    Board board;
    board.setStartPositionWithMoves(std::string(reinterpret_cast<const char*>(data), size));
    if (board.computeKey() != board.key || board.computePawnKey() != board.pawnKey) __builtin_trap();
    searchContext.perft(board, 2, 2);
    return 0;
}
