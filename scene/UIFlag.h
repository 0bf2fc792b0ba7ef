#pragma once

#include <string>

// The identity of a panel, 0 to 70. A flag that has a panel has a name: the
// panel's node name and the stem of its layout "ui/<name>.csb".
using UIFlag = int;

namespace uiflag {

constexpr UIFlag None = -1;
constexpr UIFlag Logo = 0;
constexpr UIFlag Load = 1;
constexpr UIFlag Main = 2;
constexpr UIFlag Game = 3;
constexpr UIFlag Farm = 6;
constexpr UIFlag Common = 7;
constexpr UIFlag Exit = 8;
constexpr UIFlag Fail = 9;
constexpr UIFlag Success = 11;
constexpr UIFlag Revive = 13;
constexpr UIFlag Level = 15;
constexpr UIFlag Prop = 17;
constexpr UIFlag AddGrid = 18;
constexpr UIFlag Supply = 19;
constexpr UIFlag GetItem = 22;
constexpr UIFlag Star = 30;
constexpr UIFlag StarGame = 31;
constexpr UIFlag Request = 32;
constexpr UIFlag Rate = 34;
constexpr UIFlag Lucky = 35;
constexpr UIFlag Task = 37;
constexpr UIFlag NewTheme = 40;
constexpr UIFlag Theme = 41;
constexpr UIFlag ThemeGame = 42;
constexpr UIFlag ThemeBg = 43;
constexpr UIFlag ThemeTile = 44;
constexpr UIFlag EditorStart = 48;
constexpr UIFlag EditorLevel = 49;
constexpr UIFlag RewardBox = 53;
constexpr UIFlag Challenge = 55;
constexpr UIFlag ChallengeLevel = 56;
constexpr UIFlag ChallengeGame = 57;
constexpr UIFlag ChallengeReward = 58;
constexpr UIFlag ChallengeStart = 59;
constexpr UIFlag ChallengeSuc = 60;
constexpr UIFlag ChallengeFail = 61;
constexpr UIFlag Set = 62;
constexpr UIFlag Pause = 63;
constexpr UIFlag Pass = 64;
constexpr UIFlag Free = 65;
constexpr UIFlag Christmas = 66;
constexpr UIFlag Language = 67;
constexpr UIFlag Tutorial = 68;
constexpr UIFlag Guide = 69;
constexpr UIFlag Max = 70;

// The panel name of a flag, or "" for a flag without one.
const std::string& name(UIFlag flag);
// "ui/<name>.csb", or "" for a flag without a name.
std::string layoutPath(UIFlag flag);
// The layout file of a panel name.
std::string layoutPathOf(const std::string& panelName);

} // namespace uiflag
