/*
 * Codes byte rows as one deflate block in two passes. While rows are added, Tokenize reduces each
 * to literals and runs and freq_ counts the symbols they will need; Finish then builds Huffman
 * codes from those counts, writes them as the block header and sends the tokens through BitWriter.
 * Segments keep the order of ordinary rows and repeated zero rows, whose tokens are held once in
 * zeroRowTokens_. The counts must cover exactly the tokens sent, since a symbol with no count may
 * get no code. Finish clears nothing, so Begin has to come before the next block.
 */
#include "platform/render/RunLengthDeflate.h"

#include <algorithm>
#include <queue>

namespace platform::internal {
namespace {

// These bounds are deflate's own for one match. Tokens are formed inside them, so a token's run
// length is always a filled index of the LengthCodes table; its entries 0 to 2 stay zero.
constexpr int kMaxRun = 258;
constexpr int kMinRun = 3;
constexpr int kEndOfBlock = 256;

// How one run length is written: the Huffman code of `symbol`, then `extraBits` plain bits holding
// `extra`, the distance from the shortest length of that symbol.
struct LengthCode {
    uint16_t symbol;
    uint8_t extraBits;
    uint16_t extra;
};

/// The length symbol of every run length 3..258, as deflate defines them.
const std::array<LengthCode, kMaxRun + 1>& LengthCodes() {
    static const std::array<LengthCode, kMaxRun + 1> table = [] {
        static const int base[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                     31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const int extra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        std::array<LengthCode, kMaxRun + 1> t{};
        for (int code = 0; code < 29; ++code) {
            // A symbol covers 1 << extra lengths from its base. Code 12 has base 19 and 2 extra
            // bits, so it covers 19 to 22, and length 20 becomes symbol 269 with extra value 1.
            const int last = code == 28 ? 258 : base[code] + (1 << extra[code]) - 1;
            for (int len = base[code]; len <= last && len <= kMaxRun; ++len) {
                if (code == 27 && len == 258) {
                    break; // 258 has its own symbol
                }
                t[static_cast<size_t>(len)] = {static_cast<uint16_t>(257 + code), static_cast<uint8_t>(extra[code]),
                                               static_cast<uint16_t>(len - base[code])};
            }
        }
        return t;
    }();
    return table;
}

/// Code lengths of a Huffman code for `freq`, none longer than `maxBits`. Every symbol with a count gets a
/// code; at least two symbols do, so that the code is complete.
std::vector<uint8_t> BuildLengths(std::vector<uint64_t> freq, int maxBits) {
    const size_t n = freq.size();
    std::vector<uint8_t> lengths(n, 0);
    int used = 0;
    for (uint64_t f : freq) {
        used += f != 0;
    }
    // With fewer than two counted symbols the tree would be a lone leaf of depth 0, which means no
    // code at all. The lowest uncounted symbols are given a count of 1 to make up two.
    for (size_t i = 0; used < 2 && i < n; ++i) {
        if (freq[i] == 0) {
            freq[i] = 1;
            ++used;
        }
    }
    // Each round builds a whole Huffman tree. If its deepest leaf passes maxBits, the counts are
    // flattened and the tree is built again; equal counts give a nearly level tree, so the rounds
    // end.
    for (;;) {
        // Nodes: leaves 0..n-1, then merged nodes; parent links give each leaf's depth.
        using Item = std::pair<uint64_t, int32_t>;
        // The smallest count comes out first, and equal counts come out by node index, so the same
        // input gives the same lengths on each run.
        std::priority_queue<Item, std::vector<Item>, std::greater<Item>> heap;
        std::vector<int32_t> parent(n, -1);
        for (size_t i = 0; i < n; ++i) {
            if (freq[i] != 0) {
                heap.push({freq[i], static_cast<int32_t>(i)});
            }
        }
        while (heap.size() > 1) {
            const Item a = heap.top();
            heap.pop();
            const Item b = heap.top();
            heap.pop();
            const auto node = static_cast<int32_t>(parent.size());
            parent.push_back(-1);
            parent[static_cast<size_t>(a.second)] = node;
            parent[static_cast<size_t>(b.second)] = node;
            heap.push({a.first + b.first, node});
        }
        std::vector<int32_t> depth(parent.size(), 0);
        // A merged node is appended after both its children, so walking from the end down sets a
        // parent's depth before its children read it. The root keeps depth 0.
        for (size_t i = parent.size(); i-- > 0;) {
            if (parent[i] >= 0) {
                depth[i] = depth[static_cast<size_t>(parent[i])] + 1;
            }
        }
        int longest = 0;
        for (size_t i = 0; i < n; ++i) {
            lengths[i] = freq[i] != 0 ? static_cast<uint8_t>(depth[i]) : 0;
            longest = std::max<int>(longest, lengths[i]);
        }
        if (longest <= maxBits) {
            return lengths;
        }
        for (uint64_t& f : freq) {
            if (f != 0) {
                // The | 1 keeps a counted symbol from dropping to 0 and losing its code. Counts
                // 1000, 10 and 1 become 501, 5 and 1, which narrows the spread that makes deep
                // leaves.
                f = (f >> 1) | 1; // flatten the counts until the code fits
            }
        }
    }
}

/// Canonical codes for `lengths`, bit-reversed for the least-significant-bit-first stream.
std::vector<uint16_t> BuildCodes(const std::vector<uint8_t>& lengths) {
    // The tables have room for lengths 0 to 15, so a longer length must not get here; Finish asks
    // BuildLengths for at most 15.
    uint16_t count[16] = {};
    for (uint8_t l : lengths) {
        ++count[l];
    }
    // Unused symbols have length 0 and take no code space; counted, they would shift the first
    // code of each length.
    count[0] = 0;
    uint16_t next[16] = {};
    uint16_t code = 0;
    for (int bits = 1; bits < 16; ++bits) {
        // The first code of a length follows the last code one bit shorter, with a 0 appended.
        // Lengths {2, 1, 3, 3} give first codes 0, 10 and 110 in binary for lengths 1, 2 and 3.
        code = static_cast<uint16_t>((code + count[bits - 1]) << 1);
        next[bits] = code;
    }
    std::vector<uint16_t> codes(lengths.size(), 0);
    for (size_t i = 0; i < lengths.size(); ++i) {
        const int len = lengths[i];
        if (len == 0) {
            continue;
        }
        // Symbols of equal length take consecutive codes in symbol order, which lets a decoder
        // rebuild the codes from the lengths alone. Code 110 is stored reversed as 011, because
        // Put sends the lowest bit first.
        uint16_t c = next[len]++;
        uint16_t reversed = 0;
        for (int b = 0; b < len; ++b) {
            reversed = static_cast<uint16_t>((reversed << 1) | (c & 1));
            c = static_cast<uint16_t>(c >> 1);
        }
        codes[i] = reversed;
    }
    return codes;
}

// Packs bit fields into bytes, lowest bit first. Up to 31 bits wait in acc_ between calls and the
// destructor does not write them, so AlignToByte has to end each use.
class BitWriter {
public:
    explicit BitWriter(std::vector<uint8_t>& out) : out_(out) {}
    void Put(uint32_t bits, int count) {
        // Bits above `count` must be zero, or they would be ORed into the fields that follow.
        // Fewer than 32 bits are waiting here, so a field of up to 32 bits fits the 64-bit
        // accumulator.
        acc_ |= static_cast<uint64_t>(bits) << filled_;
        filled_ += count;
        if (filled_ >= 32) {
            for (int i = 0; i < 4; ++i) {
                out_.push_back(static_cast<uint8_t>(acc_ >> (8 * i)));
            }
            acc_ >>= 32;
            filled_ -= 32;
        }
    }
    void AlignToByte() {
        while (filled_ > 0) {
            // The last byte's unused high bits go out as zeros, since acc_ holds nothing above
            // filled_.
            out_.push_back(static_cast<uint8_t>(acc_));
            acc_ >>= 8;
            filled_ = std::max(0, filled_ - 8);
        }
        acc_ = 0;
    }

private:
    std::vector<uint8_t>& out_;
    uint64_t acc_ = 0;
    int filled_ = 0;
};

} // namespace

void RunLengthDeflate::Begin() {
    tokens_.clear();
    segments_.clear();
    zeroRowTokens_.clear();
    // Size 0 marks that no zero-row pattern is held, so zeroFirst_ needs no reset.
    zeroSize_ = 0;
    freq_.fill(0);
}

void RunLengthDeflate::Tokenize(const uint8_t* data, size_t size, std::vector<uint16_t>& tokens) {
    size_t i = 0;
    while (i < size) {
        const uint8_t v = data[i];
        // The first byte is always a literal, and so is a byte unlike the one before it. A run
        // thus repeats a byte of its own row, which is why a row's tokens can be replayed after
        // any other row.
        if (i == 0 || v != data[i - 1]) {
            tokens.push_back(v);
            ++i;
            continue;
        }
        // The run counts the repeats only, as the byte they copy is already out. Ten equal bytes
        // give one literal and a run of 9, token 262.
        size_t j = i;
        while (j < size && data[j] == v) {
            ++j;
        }
        size_t run = j - i;
        while (run > 0) {
            if (run < static_cast<size_t>(kMinRun)) {
                tokens.insert(tokens.end(), run, v);
                break;
            }
            size_t len = std::min<size_t>(run, kMaxRun);
            // Taking 258 here would leave 1 or 2 bytes, too short for a run. 259 repeats are split
            // into 256 and 3 instead of 258 and a literal; 261 still splits into 258 and 3.
            if (run > static_cast<size_t>(kMaxRun) && run - kMaxRun < static_cast<size_t>(kMinRun)) {
                len = run - kMinRun; // leave a whole run for the rest
            }
            tokens.push_back(static_cast<uint16_t>(256 + len - kMinRun));
            run -= len;
        }
        i = j;
    }
}

void RunLengthDeflate::AddRow(const uint8_t* data, size_t size) {
    const auto begin = static_cast<uint32_t>(tokens_.size());
    Tokenize(data, size, tokens_);
    const auto end = static_cast<uint32_t>(tokens_.size());
    const auto& lengths = LengthCodes();
    for (uint32_t t = begin; t < end; ++t) {
        const uint16_t token = tokens_[t];
        ++freq_[token < 256 ? token : lengths[static_cast<size_t>(token - 256 + kMinRun)].symbol];
    }
    // Adjacent rows share one segment, because their tokens lie end to end in tokens_. A zero-row
    // segment in between forces a new one and so keeps the row order.
    if (!segments_.empty() && segments_.back().zeroRows == 0 && segments_.back().end == begin) {
        segments_.back().end = end;
    } else {
        segments_.push_back({begin, end, 0});
    }
}

void RunLengthDeflate::AddZeroRows(uint8_t first, size_t size, int64_t count) {
    if (count <= 0 || size == 0) {
        return;
    }
    // The first call since Begin fixes the pattern. With first byte 2 and size 100 it is literal
    // 2, literal 0 and a run of 98.
    if (zeroSize_ == 0) {
        std::vector<uint8_t> row(size, 0);
        row[0] = first;
        Tokenize(row.data(), size, zeroRowTokens_);
        zeroFirst_ = first;
        zeroSize_ = size;
    }
    // Only one pattern is held, so rows of another shape are added one by one as ordinary rows.
    if (first != zeroFirst_ || size != zeroSize_) {
        std::vector<uint8_t> row(size, 0);
        row[0] = first;
        for (int64_t r = 0; r < count; ++r) {
            AddRow(row.data(), size);
        }
        return;
    }
    const auto& lengths = LengthCodes();
    for (uint16_t token : zeroRowTokens_) {
        // Each token will be sent once per copy, so its symbol is counted `count` times without
        // storing the copies.
        freq_[token < 256 ? token : lengths[static_cast<size_t>(token - 256 + kMinRun)].symbol] +=
            static_cast<uint64_t>(count);
    }
    if (!segments_.empty() && segments_.back().zeroRows > 0) {
        segments_.back().zeroRows += count;
    } else {
        segments_.push_back({0, 0, count});
    }
}

void RunLengthDeflate::Finish(bool final, std::vector<uint8_t>& out) {
    const auto& lengthCodes = LengthCodes();
    std::vector<uint64_t> litFreq(freq_.begin(), freq_.end());
    // The end-of-block symbol goes out once per block and no token maps to it, so it is counted
    // here; without a code the block could not be closed.
    litFreq[kEndOfBlock] = 1;
    const std::vector<uint8_t> litLengths = BuildLengths(litFreq, 15);
    const std::vector<uint16_t> litCodes = BuildCodes(litLengths);
    // Only distance 1 is used; a second code keeps the distance code complete for every decoder.
    const std::vector<uint8_t> distLengths = {1, 1};
    const uint32_t distCode = 0; // distance 1, code 0 of one bit

    // The code lengths, run-length coded with the code-length alphabet.
    int hlit = kLitLenSymbols;
    // Trailing symbols without a code are left out of the header. The count cannot go below 257,
    // because symbol 256 has a code and the header field stores hlit - 257.
    while (hlit > 257 && litLengths[static_cast<size_t>(hlit - 1)] == 0) {
        --hlit;
    }
    std::vector<uint8_t> all(litLengths.begin(), litLengths.begin() + hlit);
    all.insert(all.end(), distLengths.begin(), distLengths.end());
    struct CodeLength {
        uint8_t symbol;
        uint8_t extra;
    };
    std::vector<CodeLength> coded;
    // Literal and distance lengths are coded as one sequence, as deflate allows, so a run may
    // cross from one to the other.
    for (size_t i = 0; i < all.size();) {
        const uint8_t l = all[i];
        size_t run = 1;
        while (i + run < all.size() && all[i + run] == l) {
            ++run;
        }
        i += run;
        if (l == 0) {
            // Symbol 18 stands for 11 to 138 zeros and 17 for 3 to 10. 150 zeros become 138 and
            // 12, both under symbol 18, with extra values 127 and 1.
            while (run >= 11) {
                const size_t r = std::min<size_t>(run, 138);
                coded.push_back({18, static_cast<uint8_t>(r - 11)});
                run -= r;
            }
            if (run >= 3) {
                coded.push_back({17, static_cast<uint8_t>(run - 3)});
                run = 0;
            }
        } else {
            // Symbol 16 repeats the previous length, so the length itself goes first. Nine 8s
            // become a plain 8, a repeat of 6 and two more plain 8s from the loop below.
            coded.push_back({l, 0});
            --run;
            while (run >= 3) {
                const size_t r = std::min<size_t>(run, 6);
                coded.push_back({16, static_cast<uint8_t>(r - 3)});
                run -= r;
            }
        }
        for (; run > 0; --run) {
            coded.push_back({l, 0});
        }
    }
    std::vector<uint64_t> clFreq(19, 0);
    for (const CodeLength& c : coded) {
        ++clFreq[c.symbol];
    }
    // The limit is 7 because each of these lengths is sent in 3 bits.
    const std::vector<uint8_t> clLengths = BuildLengths(clFreq, 7);
    const std::vector<uint16_t> clCodes = BuildCodes(clLengths);
    static const uint8_t kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    int hclen = 19;
    // Lengths are sent in kOrder, so zeros at its end can be left off; deflate requires at least 4
    // to be sent.
    while (hclen > 4 && clLengths[kOrder[hclen - 1]] == 0) {
        --hclen;
    }

    BitWriter bits(out);
    bits.Put(final ? 1 : 0, 1);
    bits.Put(2, 2); // dynamic Huffman codes
    bits.Put(static_cast<uint32_t>(hlit - 257), 5);
    bits.Put(static_cast<uint32_t>(distLengths.size() - 1), 5);
    bits.Put(static_cast<uint32_t>(hclen - 4), 4);
    for (int i = 0; i < hclen; ++i) {
        bits.Put(clLengths[kOrder[i]], 3);
    }
    static const int kExtraBits[19] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 7};
    for (const CodeLength& c : coded) {
        bits.Put(clCodes[c.symbol], clLengths[c.symbol]);
        if (kExtraBits[c.symbol] > 0) {
            bits.Put(c.extra, kExtraBits[c.symbol]);
        }
    }

    // A run goes out as length code, extra bits, then the one-bit distance code. The zero-row
    // packing below must produce the same sequence.
    auto putToken = [&](uint16_t token) {
        if (token < 256) {
            bits.Put(litCodes[token], litLengths[token]);
            return;
        }
        const LengthCode& lc = lengthCodes[static_cast<size_t>(token - 256 + kMinRun)];
        bits.Put(litCodes[lc.symbol], litLengths[lc.symbol]);
        if (lc.extraBits > 0) {
            bits.Put(lc.extra, lc.extraBits);
        }
        bits.Put(distCode, distLengths[0]);
    };
    // A zero row's codes, gathered once into pieces of up to 32 bits and replayed for every copy.
    std::vector<std::pair<uint32_t, int>> zeroPieces;
    {
        uint64_t acc = 0;
        int filled = 0;
        auto add = [&](uint32_t code, int len) {
            acc |= static_cast<uint64_t>(code) << filled;
            filled += len;
            if (filled >= 32) {
                zeroPieces.push_back({static_cast<uint32_t>(acc), 32});
                acc >>= 32;
                filled -= 32;
            }
        };
        for (uint16_t token : zeroRowTokens_) {
            if (token < 256) {
                add(litCodes[token], litLengths[token]);
                continue;
            }
            const LengthCode& lc = lengthCodes[static_cast<size_t>(token - 256 + kMinRun)];
            add(litCodes[lc.symbol], litLengths[lc.symbol]);
            if (lc.extraBits > 0) {
                add(lc.extra, lc.extraBits);
            }
            add(distCode, distLengths[0]);
        }
        if (filled > 0) {
            zeroPieces.push_back({static_cast<uint32_t>(acc), filled});
        }
    }
    for (const Segment& s : segments_) {
        if (s.zeroRows > 0) {
            // Pieces need no byte alignment, since Put shifts each one to the current bit
            // position.
            for (int64_t r = 0; r < s.zeroRows; ++r) {
                for (const auto& [code, len] : zeroPieces) {
                    bits.Put(code, len);
                }
            }
            continue;
        }
        for (uint32_t t = s.begin; t < s.end; ++t) {
            putToken(tokens_[t]);
        }
    }
    bits.Put(litCodes[kEndOfBlock], litLengths[kEndOfBlock]);
    if (!final) {
        bits.Put(0, 3); // an empty stored block: header, padding, then its length and the length's complement
        bits.AlignToByte();
        out.insert(out.end(), {0x00, 0x00, 0xFF, 0xFF});
    } else {
        bits.AlignToByte();
    }
}

} // namespace platform::internal
