#include "search/TranspositionTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <new>

#include <sys/mman.h>

#include "common/Output.h"

const char* const defaultHashTableName = "DefaultHashTable";

namespace {

// The sizing rule doubles up to the requested size; beyond 2^43 MB its byte count would leave 64 bits.
constexpr uint64_t LARGEST_SIZE_MB = uint64_t{1} << 43;
// The block starts on a 2 MB boundary so that the system can back it with huge pages.
constexpr size_t HUGE_PAGE_BYTES = size_t{1} << 21;
constexpr std::align_val_t HUGE_PAGE_ALIGNMENT{HUGE_PAGE_BYTES};

void reportAllocationFailure(const char* reason) {
    writeErrorLine(std::string("Failed to allocate memory for transposition table: ") + reason);
}

}  // namespace

TranspositionTable::TranspositionTable(const std::string& tableName, uint64_t requestedMb, Contents contents)
    : sizeMb(requestedMb), name(tableName) {
    allocate();
    if (isAllocated() && contents == Contents::CLEARED) clear();
}

TranspositionTable::~TranspositionTable() {
    if (buckets != nullptr) ::operator delete[](buckets, HUGE_PAGE_ALIGNMENT);
}

uint64_t TranspositionTable::bucketCountFor(uint64_t sizeMb) {
    const uint64_t cappedMb = sizeMb < LARGEST_SIZE_MB ? sizeMb : LARGEST_SIZE_MB;
    uint64_t power = 2;
    while (power <= cappedMb) power *= 2;
    const uint64_t bytes = (power / 2) << 20;
    return bytes / sizeof(HashBucket);
}

void TranspositionTable::allocate() {
    const uint64_t count = bucketCountFor(sizeMb);
    const uint64_t bytes = count * sizeof(HashBucket);
    // A block the address space cannot hold is refused here: the allocator's rounding to the alignment would wrap.
    if (bytes > SIZE_MAX - HUGE_PAGE_BYTES) {
        reportAllocationFailure(std::bad_alloc().what());
        return;
    }
    void* block = nullptr;
    try {
        block = ::operator new[](static_cast<size_t>(bytes), HUGE_PAGE_ALIGNMENT);
    } catch (const std::exception& error) {
        reportAllocationFailure(error.what());
        return;
    }
    // Advised before the first write, since pages already touched stay small: a probe then rarely misses the TLB.
    madvise(block, static_cast<size_t>(bytes), MADV_HUGEPAGE);
    buckets = static_cast<HashBucket*>(block);
    bucketTotal = count;
    bucketMask = count - 1;
}

void TranspositionTable::clear() {
    generation = 0;
    // Zeroing every byte and then writing the empty image leaves each entry as this one bucket does, in one pass.
    HashBucket emptyBucket;
    for (HashEntry& entry : emptyBucket.entries) {
        std::memset(static_cast<void*>(&entry), 0, sizeof entry);
        entry.setEmpty();
    }
    std::fill(buckets, buckets + bucketTotal, emptyBucket);
}

int32_t TranspositionTable::hashfull() const {
    const double count = static_cast<double>(bucketTotal);
    const double filled = 1.0 - std::exp(static_cast<double>(stores) * std::log(1.0 - 1.0 / count));
    return static_cast<int32_t>(filled * 1000.0);
}
