/*
 * Checks that CPluginSetVersion::Read finds plugins.ver in the given folder, with or without a
 * trailing backslash. It parses the four-part FileVersion into a version and keeps TimeStamp as
 * text. A FileVersion with only two parts, or a missing file, leaves known false and the time
 * stamp "n/a".
 */
#include "ddns/PluginSetVersion.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ddns/PluginVersion.h"

namespace {

TEST(PluginSetVersion, ReadsTheVersionFile)
{
    const auto folder = std::filesystem::temp_directory_path() / "qx-plugin-set";
    std::filesystem::create_directories(folder);
    const auto file = folder / "plugins.ver";

    std::ofstream(file) << "[Version]\r\nFileVersion=2.7.0.15\r\nTimeStamp=2026-11-30 12:00\r\n";
    CPluginSetVersion set = CPluginSetVersion::Read(folder.wstring());
    EXPECT_TRUE(set.known);
    EXPECT_EQ(set.version, MakePluginVersion(2, 7, 0, 15));
    EXPECT_EQ(set.timeStamp, L"2026-11-30 12:00");

    std::ofstream(file) << "[Version]\r\nFileVersion=2.7\r\n";
    set = CPluginSetVersion::Read(folder.wstring() + L"\\");
    EXPECT_FALSE(set.known);
    EXPECT_EQ(set.timeStamp, L"n/a");

    std::filesystem::remove_all(folder);
    set = CPluginSetVersion::Read(folder.wstring());
    EXPECT_FALSE(set.known);
    EXPECT_EQ(set.timeStamp, L"n/a");
}

}  // namespace
