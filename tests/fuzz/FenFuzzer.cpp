#include <cstddef>
#include <cstdint>
#include <string>

#include "board/Board.h"
#include "board/MoveIterator.h"
#include "fuzz/FuzzStartup.h"
#include "search/SearchContext.h"

// Any text given as a FEN either is refused with the board unchanged, or gives
// a position whose moves can be generated, made and taken back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = buildStartupTables();
    (void)ready;
    Board board;
    const Key before = board.key;
    if (!board.setFen(std::string(reinterpret_cast<const char*>(data), size))) {
        if (board.key != before) __builtin_trap();
        return 0;
    }
    if (board.computeKey() != board.key) __builtin_trap();
    searchContext.perft(board, 2, 2);
    board.isDraw();
    return 0;
}
