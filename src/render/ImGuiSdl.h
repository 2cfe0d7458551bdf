#pragma once
// Dear ImGui's SDL2 and SDL_Renderer backends under one set of names: Debian 12's ImGui
// (1.86) and Debian 13's (1.90) name their files and calls differently.

#include <imgui.h>

#if __has_include(<imgui_impl_sdlrenderer2.h>)
#include <imgui_impl_sdl2.h>
#include <imgui_impl_sdlrenderer2.h>

namespace engine::imgui_sdl {
inline bool Init(SDL_Window* w, SDL_Renderer* r) { return ImGui_ImplSDL2_InitForSDLRenderer(w, r) && ImGui_ImplSDLRenderer2_Init(r); }
inline void Shutdown() {
    ImGui_ImplSDLRenderer2_Shutdown();
    ImGui_ImplSDL2_Shutdown();
}
inline void NewFrame() {
    ImGui_ImplSDLRenderer2_NewFrame();
    ImGui_ImplSDL2_NewFrame();
}
inline void Render(ImDrawData* d) { ImGui_ImplSDLRenderer2_RenderDrawData(d); }
}  // namespace engine::imgui_sdl

#else
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

namespace engine::imgui_sdl {
inline bool Init(SDL_Window* w, SDL_Renderer* r) { return ImGui_ImplSDL2_InitForSDLRenderer(w) && ImGui_ImplSDLRenderer_Init(r); }
inline void Shutdown() {
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
}
inline void NewFrame() {
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
}
inline void Render(ImDrawData* d) { ImGui_ImplSDLRenderer_RenderDrawData(d); }
}  // namespace engine::imgui_sdl
#endif
