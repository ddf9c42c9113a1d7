#pragma once

// Registers the character component types that scene files may name, and answers the on-screen
// controls' questions about the character under pad control. Once at start-up.
void RegisterCharaComponents();
