/*
 * Builds an uncompressed zip archive in memory. ZipWriter::Add appends a local header, the name
 * and the bytes to body_ and remembers checksum, size and offset in entries_; Finish copies the
 * body and appends the central directory made from those entries, then the end record. ZipFolder
 * feeds it the regular files of a folder in sorted order.
 */
#include "web/ZipWriter.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace web {

namespace {

// Zip numbers are little-endian, so the low byte goes first: 0x0800 is written as 00 08.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The day takes the low five bits, the month the next four and the years since 1980 the rest, so
// 33 is day 1, month 1, year 0.
constexpr uint32_t kDosDate = (1 << 5) | 1;  // 1980-01-01: archives of the same files are the same bytes

} // namespace

void ZipWriter::Add(const std::string& name, const std::vector<uint8_t>& data) {
    Entry e;
    e.name = name;
    e.crc = static_cast<uint32_t>(crc32(0L, data.data(), static_cast<uInt>(data.size())));
    e.size = static_cast<uint32_t>(data.size());
    // Taken before the header is appended, so it points at the header's signature, where the
    // central directory entry must lead.
    e.offset = static_cast<uint32_t>(body_.size());
    Put32(body_, 0x04034b50);
    Put16(body_, 20);  // version needed
    Put16(body_, 0x0800);  // names are UTF-8
    Put16(body_, 0);  // stored
    Put16(body_, 0);  // time
    Put16(body_, kDosDate);
    Put32(body_, e.crc);
    // Compressed and uncompressed size are equal because the data is stored as it is.
    Put32(body_, e.size);
    Put32(body_, e.size);
    Put16(body_, static_cast<uint32_t>(name.size()));
    Put16(body_, 0);
    body_.insert(body_.end(), name.begin(), name.end());
    body_.insert(body_.end(), data.begin(), data.end());
    entries_.push_back(std::move(e));
}

std::vector<uint8_t> ZipWriter::Finish() const {
    // Working on a copy leaves body_ without a directory, so more files can be added and Finish
    // called again.
    std::vector<uint8_t> out = body_;
    const auto directoryStart = static_cast<uint32_t>(out.size());
    for (const Entry& e : entries_) {
        Put32(out, 0x02014b50);
        Put16(out, 20);  // made by
        Put16(out, 20);
        Put16(out, 0x0800);
        Put16(out, 0);
        Put16(out, 0);
        Put16(out, kDosDate);
        Put32(out, e.crc);
        Put32(out, e.size);
        Put32(out, e.size);
        Put16(out, static_cast<uint32_t>(e.name.size()));
        Put16(out, 0);  // extra
        Put16(out, 0);  // comment
        Put16(out, 0);  // disk
        Put16(out, 0);  // internal attributes
        Put32(out, 0);  // external attributes
        Put32(out, e.offset);
        out.insert(out.end(), e.name.begin(), e.name.end());
    }
    // Measured before the end record is appended, which does not count as part of the directory.
    const auto directorySize = static_cast<uint32_t>(out.size()) - directoryStart;
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<uint32_t>(entries_.size()));
    Put16(out, static_cast<uint32_t>(entries_.size()));
    Put32(out, directorySize);
    Put32(out, directoryStart);
    Put16(out, 0);
    return out;
}

std::vector<uint8_t> ZipFolder(const std::string& folder, size_t* count) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    // A folder that cannot be opened sets ec and skips the loop; the result is then an archive of
    // just the 22-byte end record.
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file()) {
            names.push_back(fs::relative(it->path(), folder).generic_string());
        }
    }
    // Directory iteration has no specified order; sorting keeps archives of the same files
    // identical.
    std::sort(names.begin(), names.end());
    ZipWriter zip;
    for (const std::string& name : names) {
        std::ifstream in(fs::path(folder) / name, std::ios::binary);
        zip.Add(name, std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    }
    if (count) {
        *count = zip.GetCount();
    }
    return zip.Finish();
}

} // namespace web
