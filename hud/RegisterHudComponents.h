#pragma once

// Registers the in-game indicator types and opens them where the layers below ask: the skill-get
// banner for the records, the auto-save indicator for saves, tap effects for the on-screen controls.
void RegisterHudComponents();
