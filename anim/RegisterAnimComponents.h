#pragma once

// Registers the puppet and font component types ("CFontManager", "CMotGfxManager") and answers
// core's text measuring with the fonts.
void RegisterAnimComponents();
