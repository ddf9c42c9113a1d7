#pragma once

// Registers the enemy classes that model scenes may name. Once at start-up.
void RegisterEnemyComponents();
