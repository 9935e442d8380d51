// Internal to platform: the profile of the user's settings file (CreateUserProfile).
#pragma once

#include <memory>
#include <string>

class CProfile;

// The settings file at path, read once; see CreateUserProfile.
std::unique_ptr<CProfile> CreateSettingsProfile(std::string path);
