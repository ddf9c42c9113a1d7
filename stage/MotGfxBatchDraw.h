#pragma once

struct sMotGfxBatch;

// The puppets' drawing step: fills the batch's mesh with its vertices, gives its material the shader
// of the batch's kind (the blend bits choose the additive, subtractive, double and silhouette
// shaders over the owner's own) with the texture and the kind's extra inputs, and submits the pair.
void DrawMotGfxBatch(const sMotGfxBatch& batch);
