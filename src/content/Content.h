#pragma once
// The game's content: templates, pictures, materials and sounds, registered by name in the
// current engine's resources. The game rooms only ever ask for them by name.

void RegisterContent();
