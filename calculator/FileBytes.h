// Whole files as bytes.
#pragma once

#include <string>
#include <vector>

// Writes bytes to path, replacing any earlier content. False when the file cannot be opened or
// written (the content of a file that opened is then undefined).
bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// The bytes of the regular file at path; empty when there is none (a folder, no file), when it
// cannot be opened, is empty or cannot be read to its end (no partial content is returned).
std::vector<unsigned char> ReadFileBytes(const std::string& path);
