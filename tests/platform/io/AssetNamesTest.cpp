/*
 * Checks the mapping from engine asset names to local ones: a .csb, .plist or .fnt ending becomes
 * .json, and other names stay as they are.
 */
#include <gtest/gtest.h>

#include "platform/io/AssetNames.h"

using engine::AssetNames;

TEST(AssetNames, MapsEngineNamesToOurDocuments) {
    const std::pair<const char*, const char*> cases[] = {
        {"ui/UIPause.csb", "ui/UIPause.json"},
        {"prefabs/LoadNode.csb", "prefabs/LoadNode.json"},
        {"res/ThemeCard(1).plist", "res/ThemeCard(1).json"},
        {"fx/fx_ribbon.plist", "fx/fx_ribbon.json"},
        {"font/lv.fnt", "font/lv.json"},
        {"res/bg(1).jpg", "res/bg(1).jpg"},
        {"data/storage.json", "data/storage.json"},
        {"dir.csb/file", "dir.csb/file"},
        {"", ""},
    };
    // An ending counts only at the end of the whole name, so dir.csb/file is kept.
    for (const auto& [in, out] : cases) EXPECT_EQ(AssetNames::toLocal(in), out) << in;
}
