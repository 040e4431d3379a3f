#pragma once
// Pictures pinned by their hashes: a test computes one hash per named case and holds the whole
// table to a file of test data made from an earlier tree, so that a change meant to change no
// picture can show that it did not. The file holds one line per case, "NAME HASH" (the hash in
// 16 hex digits after the last space; lines starting with # are comments).
//
// A change that is meant to change pictures makes the file anew: run the test binary with
// NETGLASS_IDENTITY_REGENERATE=1 in the environment; it writes the file in the source tree and
// passes. Look at the pictures before committing the new file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace netglass::identity {

// 64-bit FNV-1a, folded over values of any trivially copyable type.
class Hash {
public:
    void Bytes(const void* data, std::size_t size)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            m_value ^= p[i];
            m_value *= 0x100000001B3ull;
        }
    }
    template <class T> void Add(const T& value) { Bytes(&value, sizeof value); }
    template <class T> void AddAll(std::span<const T> values)
    {
        Add(values.size());
        Bytes(values.data(), values.size_bytes());
    }
    std::uint64_t Value() const { return m_value; }

private:
    std::uint64_t m_value = 0xCBF29CE484222325ull;
};

inline std::string Hex(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The hashes of a test's cases, in the order they were made.
using Table = std::vector<std::pair<std::string, std::uint64_t>>;

// Holds `drawn` to the file at `path`: a case whose hash differs, a case the file lacks and a
// line of the file that no case made each fail with the case's name and both hashes. With
// NETGLASS_IDENTITY_REGENERATE=1 the file is written from `drawn` instead.
inline void ExpectTableMatchesFile(const Table& drawn, const std::string& path, const std::string& header)
{
    const char* regenerate = std::getenv("NETGLASS_IDENTITY_REGENERATE");
    if (regenerate != nullptr && std::string(regenerate) == "1") {
        std::ofstream out(path, std::ios::trunc);
        ASSERT_TRUE(out) << "cannot write " << path;
        out << header;
        for (const auto& [name, hash] : drawn)
            out << name << ' ' << Hex(hash) << '\n';
        ASSERT_TRUE(out.good()) << "cannot write " << path;
        std::printf("wrote %zu hashes to %s\n", drawn.size(), path.c_str());
        return;
    }

    std::ifstream in(path);
    ASSERT_TRUE(in) << "cannot read " << path << " (NETGLASS_IDENTITY_REGENERATE=1 makes it)";
    std::map<std::string, std::string> stored;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::size_t space = line.rfind(' ');
        ASSERT_NE(space, std::string::npos) << "not NAME HASH: " << line;
        ASSERT_TRUE(stored.emplace(line.substr(0, space), line.substr(space + 1)).second)
            << "a case stands twice in " << path << ": " << line;
    }

    int differing = 0;
    for (const auto& [name, hash] : drawn) {
        const auto it = stored.find(name);
        if (it == stored.end()) {
            ADD_FAILURE() << name << ": no stored hash (drawn " << Hex(hash) << ")";
            ++differing;
            continue;
        }
        if (it->second != Hex(hash)) {
            ADD_FAILURE() << name << ": stored " << it->second << ", drawn " << Hex(hash);
            ++differing;
        }
        stored.erase(it);
    }
    for (const auto& [name, hash] : stored)
        ADD_FAILURE() << name << ": stored " << hash << " but no longer drawn";
    EXPECT_EQ(differing, 0) << "of " << drawn.size() << " cases; a change meant to change pictures "
                            << "regenerates " << path << " with NETGLASS_IDENTITY_REGENERATE=1";
}

}  // namespace netglass::identity
