// The browser entry: the game in the page, on the web platform.
#pragma once

namespace hop {

// Sets up storage, the game content and the first scene, then hands the
// frame to the page; never returns. Browser builds only.
[[noreturn]] void RunBrowserGame();

}  // namespace hop
