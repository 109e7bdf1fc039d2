#pragma once
/// A zip archive of stored (uncompressed) files, built in memory: what the page offers as one download.

#include <cstdint>
#include <string>
#include <vector>

namespace web {

class ZipWriter {
public:
    /// Adds a file under `name` (forward slashes, no leading slash).
    void Add(const std::string& name, const std::vector<uint8_t>& data);
    /// The whole archive (central directory included).
    std::vector<uint8_t> Finish() const;
    size_t GetCount() const { return entries_.size(); }

private:
    struct Entry {
        std::string name;
        uint32_t crc = 0;
        uint32_t size = 0;
        uint32_t offset = 0;
    };
    std::vector<Entry> entries_;
    std::vector<uint8_t> body_;
};

/// Every regular file under `folder`, by its path relative to it, archived.
std::vector<uint8_t> ZipFolder(const std::string& folder, size_t* count);

} // namespace web
