#pragma once

// Registers the hub and weapon menu types.
void RegisterMenuComponents();
