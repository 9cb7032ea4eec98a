#pragma once

#include <cstdint>
#include <string>

#include "board/Move.h"
#include "common/Types.h"

enum HashBound : uint8_t {
    HASH_LOWER = 1,
    HASH_UPPER = 2,
    HASH_EXACT = 4,
    HASH_NULL = 8,
    HASH_EVAL = 16
};

// One stored search result, packed so that four of them fill a cache line.
struct HashEntry {
    uint32_t keyCheck = 0;
    int16_t scoreValue = 0;
    int16_t evalValue = 0;
    int16_t depthValue = 0;
    uint8_t flagBits = 0;
    uint8_t from = NO_SQUARE;
    uint8_t to = NO_SQUARE;
    uint8_t promotion = NO_PIECE;
    uint16_t generation = 0;

    // The image of an entry that holds nothing; the key check is left alone.
    void setEmpty() {
        scoreValue = -MATE_SCORE;
        evalValue = -MATE_SCORE;
        depthValue = -80;
        flagBits = 0;
        from = NO_SQUARE;
        to = NO_SQUARE;
        promotion = NO_PIECE;
        generation = 0;
    }

    int32_t score() const { return scoreValue; }
    int32_t eval() const { return evalValue; }
    int32_t depth() const { return depthValue; }
    uint8_t flags() const { return flagBits; }
    Move move() const { return Move(from, to, promotion, MOVE_HASH); }
};
static_assert(sizeof(HashEntry) == 16, "a hash entry is 16 bytes");

constexpr int32_t BUCKET_ENTRIES = 4;

struct alignas(64) HashBucket {
    HashEntry entries[BUCKET_ENTRIES];
};
static_assert(sizeof(HashBucket) == 64, "a bucket is one 64-byte cache line");

extern const char* const defaultHashTableName;

// Storing and probing both move a mate score toward zero by the ply of the node that
// asks, the same way in both directions, so this one function serves the two.
inline int32_t mateAdjusted(int32_t score, int32_t ply) {
    if (score >= MATE_BOUND) return score - ply;
    if (score <= -MATE_BOUND) return score + ply;
    return score;
}

// The search results of earlier nodes, four entries to a bucket, selected by the key's high half.
class TranspositionTable {
public:
    // A table made unclear must be cleared before its first use; the engine leaves that to its worker at start-up.
    enum class Contents { CLEARED, UNCLEARED };
    TranspositionTable(const std::string& tableName, uint64_t sizeMb, Contents contents = Contents::CLEARED);
    virtual ~TranspositionTable();
    TranspositionTable(const TranspositionTable&) = delete;
    TranspositionTable& operator=(const TranspositionTable&) = delete;

    // The largest power of two megabytes not above the size, 1 MB at the least, in buckets.
    static uint64_t bucketCountFor(uint64_t sizeMb);

    // False when the block could not be obtained; the message has been written then.
    bool isAllocated() const { return buckets != nullptr; }
    uint64_t bucketCount() const { return bucketTotal; }

    void clear();
    void newSearch() {
        generation = static_cast<uint16_t>(generation + 1);
        stores = 0;
    }

    bool probeBucket(uint32_t keyCheck, HashEntry& entry) const {
        const HashBucket& bucket = buckets[keyCheck & bucketMask];
        for (const HashEntry& candidate : bucket.entries) {
            if (candidate.keyCheck == keyCheck) {
                entry = candidate;
                return true;
            }
        }
        return false;
    }

    bool probe(Key key, HashEntry& entry, int32_t ply) const {
        if (!probeBucket(static_cast<uint32_t>(key >> 32), entry)) {
            entry.setEmpty();
            return false;
        }
        entry.scoreValue = static_cast<int16_t>(mateAdjusted(entry.scoreValue, ply));
        return true;
    }

    // The probe of a zero-window node: cutoff tells whether the entry's score may stand for the node.
    bool probeCutoff(Key key, bool& cutoff, HashEntry& entry, int32_t ply, int32_t depth, bool nullAllowed,
                     int32_t alpha, int32_t beta) const {
        cutoff = false;
        if (!probe(key, entry, ply)) return false;
        // A null-move result proves nothing in a search that may not try the null move itself.
        if (!nullAllowed && (entry.flagBits & HASH_NULL)) return true;
        if (entry.depth() < depth) return true;
        if ((entry.flagBits & HASH_LOWER) && entry.score() >= beta)
            cutoff = true;
        else if (entry.flagBits & HASH_UPPER)
            cutoff = entry.score() <= alpha;
        return true;
    }

    void store(Key key, int32_t score, int32_t eval, int32_t depth, int32_t ply, int32_t flags, const Move& move) {
        const uint32_t keyCheck = static_cast<uint32_t>(key >> 32);
        HashBucket& bucket = buckets[keyCheck & bucketMask];
        HashEntry* target = nullptr;
        HashEntry* candidate = &bucket.entries[0];
        for (int32_t index = 0; index < BUCKET_ENTRIES; ++index) {
            HashEntry& entry = bucket.entries[index];
            if (entry.keyCheck == 0 || entry.keyCheck == keyCheck) {
                target = &entry;
                break;
            }
            if (index > 0 && replaces(entry, *candidate)) candidate = &entry;
        }
        const bool replacing = target == nullptr;
        if (replacing) target = candidate;
        // A result without a move keeps the move already known for the same position.
        if (replacing || move.from != NO_SQUARE) {
            target->from = static_cast<uint8_t>(move.from);
            target->to = static_cast<uint8_t>(move.to);
            target->promotion = static_cast<uint8_t>(move.promotion);
        }
        target->keyCheck = keyCheck;
        target->scoreValue = static_cast<int16_t>(mateAdjusted(score, ply));
        target->evalValue = static_cast<int16_t>(eval);
        target->depthValue = static_cast<int16_t>(depth);
        target->flagBits = static_cast<uint8_t>(flags);
        target->generation = generation;
        ++stores;
    }

    int32_t hashfull() const;

private:
    void allocate();

    // Entries of earlier searches go first, then the shallower ones.
    bool replaces(const HashEntry& entry, const HashEntry& candidate) const {
        const bool entryCurrent = entry.generation == generation;
        const bool candidateCurrent = candidate.generation == generation;
        if (candidateCurrent != entryCurrent) return candidateCurrent;
        return entry.depthValue < candidate.depthValue;
    }

    uint64_t sizeMb;
    std::string name;
    uint64_t bucketTotal = 0;
    uint64_t bucketMask = 0;
    HashBucket* buckets = nullptr;
    uint64_t stores = 0;
    uint16_t generation = 0;
};
