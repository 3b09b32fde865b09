/*
 * Moves whole files between disk and memory in binary mode, so no line ending is translated, and
 * reports stream failures through the return value.
 */
#include "FileBytes.h"

#include <filesystem>
#include <fstream>

bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a write error that shows up only then is still
    // seen by fail().
    file.close();
    return !file.fail();
}

std::vector<unsigned char> ReadFileBytes(const std::string& path) {
    // A folder opens as a stream too, with a meaningless size: only regular files are read.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return {};
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // tellg gives -1 on failure; this test stops it before the cast to an unsigned size.
    if (size <= 0) return {};
    file.seekg(0, std::ios::beg);
    std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), size);
    if (file.gcount() != size) return {};
    return bytes;
}
