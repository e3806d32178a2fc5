// Developer mode: shows the controls that tune the game while it runs (the
// in-race drag-gain slider and the menu's tuning gear), which a player never
// sees. Off unless the run asks for it: `--dev` on the command line, `?dev=1`
// in the page's address. It is not kept between runs. The panels read it
// when they are built.
#pragma once

namespace hop::DevMode {

bool enabled();
void SetEnabled(bool on);

}  // namespace hop::DevMode
