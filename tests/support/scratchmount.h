#pragma once
// A small tmpfs mounted over a test's folder, to make a real full disk or a real read-only
// folder. Mounting needs the superuser (or the capability); a test that cannot mount skips.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

class ScratchMount {
public:
    ScratchMount() = default;
    ~ScratchMount()
    {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    // Mounts a tmpfs of sizeKiB over the folder (made if missing); "ramfs" for one that keeps
    // no extended attributes and has no size. Empty on success, else the reason, for GTEST_SKIP.
    std::string Mount(const std::filesystem::path& folder, int sizeKiB, const char* type = "tmpfs")
    {
        std::filesystem::create_directories(folder);
        const std::string options = "size=" + std::to_string(sizeKiB) + "k,mode=0755";
        if (::mount(type, folder.c_str(), type, MS_NOSUID | MS_NODEV, options.c_str()) != 0)
            return std::string("cannot mount a ") + type + " here: " + std::strerror(errno);
        m_folder = folder;
        m_mounted = true;
        return {};
    }
    // From now on nothing in it may be written, whoever asks (the superuser too).
    std::string MakeReadOnly()
    {
        if (::mount(nullptr, m_folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) != 0)
            return std::string("cannot make the tmpfs read-only: ") + std::strerror(errno);
        return {};
    }
    // Writes a filler file until the file system has no room left.
    void Fill()
    {
        std::ofstream filler(m_folder / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }

private:
    std::filesystem::path m_folder;
    bool m_mounted = false;
};
