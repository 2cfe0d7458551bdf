#pragma once
// The settings' Licences button and the card it opens (screens/LicencesCard): the licences
// compiled into the game (generated/LicenceTexts.h, from LICENSE and licences/).

#include "platform/Platform.h"

class LicencesCard;
class pfb_Settings;

// Adds the button to the settings' panel and the card, hidden, over the settings' screen.
LicencesCard* AddLicences(engine::Node& settingsRoot, pfb_Settings& settings);
