/*
 * Opens files in binary so that bytes land unchanged, and turns a finding into a line on stderr
 * followed by an abort.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <fstream>

namespace fuzzsupport {

bool WriteFile(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out write errors that buffering would otherwise hide until the stream
    // closes.
    return static_cast<bool>(out.flush());
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "FINDING: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace fuzzsupport
