#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace casino::server {

// The pictures the game fetches: a fixed list read into memory at start. Request paths
// are only looked up in that list; none of them ever reaches the file system.
class Pictures {
public:
    struct Picture {
        std::string path; // as requested, "/Zel/SlideMini/1.jpg"
        std::string_view contentType;
        std::string bytes;
    };

    // The relative file names of every picture, below the pictures folder.
    static std::span<const std::string_view> Names();

    // Reads what it finds of the list; missing files are reported in `missing`.
    static Pictures Load(const std::filesystem::path& folder, std::vector<std::string>& missing);

    // The folder beside an installed or built binary: <binary>/../share/casino-server/pictures.
    static std::filesystem::path DefaultFolder();

    const Picture* Find(std::string_view path) const;
    std::size_t Count() const { return m_pictures.size(); }

private:
    std::vector<Picture> m_pictures;
};

} // namespace casino::server
