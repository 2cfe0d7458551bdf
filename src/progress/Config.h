#pragma once
// Names of the skin state files in the persistent folder.

#include <string>

class Config {
public:
    static inline const std::string key_skin_cat = "Skin_Cat";
    static inline const std::string key_skin_cage = "Skin_Cage";
    static inline const std::string key_skin_background = "Skin_Background";
};
