/*
 * Keeps the contents of a fixed list of JPEG and PNG files in memory and finds them by request
 * path. Load goes through the list once, stores what it can read under the protocol's folder
 * prefix plus the relative name, and puts the other names into `missing` without failing. Find
 * compares the whole path, so a request must match prefix, spelling and case.
 */
#include "server/pictures.h"

#include <array>
#include <fstream>

#include "net/protocol.h"

namespace casino::server {

namespace {

constexpr std::array<std::string_view, 34> kNames = {
    "SlideMini/1.jpg",  "SlideMini/2.jpg",  "SlideMini/3.jpg",  "SlideMini/4.jpg",  "SlideMini/5.jpg",
    "SlideMini/6.jpg",  "SlideMini/7.jpg",  "SlideMini/8.jpg",  "SlideMini/9.jpg",  "SlideMini/10.jpg",
    "SlideMini/11.jpg", "SlideMini/12.jpg", "SlideMini/13.jpg", "SlideMini/14.jpg", "SlideMini/15.jpg",
    "SlideMini/16.jpg", "SlideMini/17.jpg", "SlideMini/18.jpg", "SlideMini/19.jpg", "SlideMini/20.jpg",
    "SlideMini/21.jpg", "SlideMini/22.jpg", "SlideMini/23.jpg", "SlideMini/24.jpg", "SlideMini/25.jpg",
    "MatchMini/image_item1.png", "MatchMini/image_item2.png", "MatchMini/image_item3.png",
    "MatchMini/image_item4.png", "MatchMini/image_item5.png",
    "Image/image1_update.jpg", "Image/image2_notice.jpg", "Image/image3_bonus.jpg", "Image/image4_moregame.jpg",
};

constexpr std::size_t kMaxPictureBytes = 8U * 1024U * 1024U;

} // namespace

std::span<const std::string_view> Pictures::Names() { return kNames; }

Pictures Pictures::Load(const std::filesystem::path& folder, std::vector<std::string>& missing) {
    Pictures pictures;
    for (const std::string_view name : kNames) {
        const std::filesystem::path file = folder / name;
        std::ifstream input(file, std::ios::binary);
        std::error_code error;
        const auto size = std::filesystem::file_size(file, error);
        // file_size reports a failure through `error` instead of throwing. The limit is tested
        // before the buffer is allocated; exactly 8 MiB still passes.
        if (!input || error || size > kMaxPictureBytes) {
            missing.emplace_back(name);
            continue;
        }
        std::string bytes(static_cast<std::size_t>(size), '\0');
        // A file that shrank after its size was taken gives a short read, which counts as missing
        // too.
        if (!input.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
            missing.emplace_back(name);
            continue;
        }
        const std::string_view type = name.ends_with(".png") ? "image/png" : "image/jpeg";
        pictures.m_pictures.push_back(Picture{std::string(protocol::FOLDER) + std::string(name), type, std::move(bytes)});
    }
    return pictures;
}

std::filesystem::path Pictures::DefaultFolder() {
    std::error_code error;
    // A binary in /usr/bin leads to /usr/share/casino-server/pictures. If the link cannot be read,
    // the path is relative to the working directory.
    const std::filesystem::path binary = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return "share/casino-server/pictures";
    }
    return binary.parent_path().parent_path() / "share" / "casino-server" / "pictures";
}

// The pointer refers into m_pictures and is valid no longer than that list.
const Pictures::Picture* Pictures::Find(std::string_view path) const {
    for (const Picture& picture : m_pictures) {
        if (picture.path == path) {
            return &picture;
        }
    }
    return nullptr;
}

} // namespace casino::server
