/*
 * Turns a panel's flag into its name and its layout file through one table indexed by flag and
 * built on first use. `name` does the range check and `layoutPath` goes through `name`, so a flag
 * outside the table and a flag without an entry both end as an empty string.
 */
#include "scene/UIFlag.h"

#include <array>

namespace uiflag {

namespace {

const std::array<std::string, Max + 1>& names() {
    static const std::array<std::string, Max + 1> table = [] {
        // Flags not assigned below, such as 4, 5 and 70, keep an empty string, which is what marks
        // them as having no panel. The size is Max + 1 because Max itself is a valid index.
        std::array<std::string, Max + 1> t;
        t[Logo] = "UILogo";
        t[Load] = "UILoad";
        t[Main] = "UIMain";
        t[Game] = "UIGame";
        t[Farm] = "UIFarm";
        t[Common] = "UICom";
        t[Exit] = "UIExit";
        t[Fail] = "UIFail";
        t[Success] = "UISuc";
        t[Revive] = "UIRevive";
        t[Level] = "UILevel";
        t[Prop] = "UIProp";
        t[AddGrid] = "UIAddGrid";
        t[Supply] = "UISupply";
        t[GetItem] = "UIGetItem";
        t[Star] = "UIStar";
        t[StarGame] = "UIStarGame";
        t[Request] = "UIRequest";
        t[Rate] = "UIRate";
        t[Lucky] = "UILucky";
        t[Task] = "UITask";
        t[NewTheme] = "UINewTheme";
        t[Theme] = "UITheme";
        t[ThemeGame] = "UIThemeGame";
        t[ThemeBg] = "UIThemeBg";
        t[ThemeTile] = "UIThemeTile";
        t[EditorStart] = "UI_EditorStart";
        t[EditorLevel] = "UI_EditorLevel";
        t[RewardBox] = "UIRewardBox";
        t[Challenge] = "UIChallenge";
        t[ChallengeLevel] = "UIChallengeLevel";
        t[ChallengeGame] = "UIChallengeGame";
        t[ChallengeReward] = "UIChallengeReward";
        t[ChallengeStart] = "UIChallengeStart";
        t[ChallengeSuc] = "UIChallengeSuc";
        t[ChallengeFail] = "UIChallengeFail";
        t[Set] = "UISet";
        t[Pause] = "UIPause";
        t[Pass] = "UIPass";
        t[Free] = "UIFree";
        t[Christmas] = "UIChristmas";
        t[Language] = "UILanguage";
        t[Tutorial] = "UITutorial";
        t[Guide] = "UIGuide";
        return t;
    }();
    return table;
}

} // namespace

const std::string& name(UIFlag flag) {
    // Static, because a reference to it is returned.
    static const std::string none;
    if (flag < 0 || flag > Max) return none;
    return names()[static_cast<std::size_t>(flag)];
}

std::string layoutPathOf(const std::string& panelName) { return "ui/" + panelName + ".csb"; }

std::string layoutPath(UIFlag flag) {
    const std::string& n = name(flag);
    // Without this check a flag with no name would give "ui/.csb"; Game gives "ui/UIGame.csb".
    return n.empty() ? std::string() : layoutPathOf(n);
}

} // namespace uiflag
