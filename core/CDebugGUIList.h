#pragma once

// Developer parameter lists; they hold no state of their own. The game manager keeps one.
class CDebugGUIList
{};
