#pragma once

// The tutorial hints. Only the mark the character core sets exists yet.
class CGIndTutorial
{
public:
    // Marks every hint shown by that trigger flag as seen (game flag 700 + its row), so it never
    // shows.
    static void SetTutorialLookFlag(int triggerFlag);
};
