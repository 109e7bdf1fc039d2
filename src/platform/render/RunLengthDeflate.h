#pragma once
/// A deflate coder for filtered image rows that matches only runs (distance 1), the matching that suits
/// enlarged pixel art: each row is reduced to literals and runs once, a row of zeros repeated many times
/// is reduced once and its codes copied, and everything added goes out as one dynamic-Huffman block.
/// Not thread-safe; one instance per thread, reused across bands.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::internal {

class RunLengthDeflate {
public:
    /// Forgets everything added so far.
    void Begin();
    /// Adds one row; `data` may change after the call. No run reaches back before the row's first byte.
    void AddRow(const uint8_t* data, size_t size);
    /// Adds `count` rows, each `first` followed by `size` - 1 zero bytes. `size` must be the same on every
    /// call between Begin and Finish.
    void AddZeroRows(uint8_t first, size_t size, int64_t count);
    /// Appends the block coding everything added to `out`. A final block closes the deflate stream; any
    /// other ends with an empty stored block, so the stream stops on a byte boundary and another piece can
    /// follow it directly.
    void Finish(bool final, std::vector<uint8_t>& out);

private:
    struct Segment {
        uint32_t begin = 0; ///< first token, or 0 for a run of zero rows
        uint32_t end = 0;
        int64_t zeroRows = 0; ///< rows of the zero-row pattern; 0 for a row of its own
    };
    static constexpr int kLitLenSymbols = 286;

    void Tokenize(const uint8_t* data, size_t size, std::vector<uint16_t>& tokens);

    std::vector<uint16_t> tokens_; ///< < 256: a literal; 256 + n: a run of n + 3 bytes
    std::vector<uint16_t> zeroRowTokens_;
    uint8_t zeroFirst_ = 0;
    size_t zeroSize_ = 0;
    std::vector<Segment> segments_;
    std::array<uint64_t, kLitLenSymbols> freq_{};
};

} // namespace platform::internal
