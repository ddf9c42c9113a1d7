#pragma once

// Registers the boss classes under the names their model scenes give them.
void RegisterBossComponents();
