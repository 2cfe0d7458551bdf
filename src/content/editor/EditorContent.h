#pragma once
// The level editor's scene template "pfb_MapMaker": a background, the two cage columns, the
// step field and the five buttons (Add Cage, Back, Auto Sort, End Sort, Save), wired to the
// editor component on the root. It seats the board's own cage and cat templates.

void RegisterEditorContent();
