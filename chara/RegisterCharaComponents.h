#pragma once

// Registers the character component types and answers the on-screen controls' questions about the
// character under pad control.
void RegisterCharaComponents();
