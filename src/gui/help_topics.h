#pragma once
// The topics of the built-in help, in German.

#include <span>
#include <string_view>

namespace trelvik::gui {

struct HelpTopic {
  int context;
  std::string_view title;
  std::string_view html;
};

inline constexpr int kHelpContextMain = 4;
inline constexpr int kHelpContextResult = 5;
inline constexpr int kHelpContextAbout = 2;
inline constexpr int kHelpContextProgress = 6;
inline constexpr int kHelpContextPlugins = 7;

std::span<const HelpTopic> HelpTopics();

}  // namespace trelvik::gui
