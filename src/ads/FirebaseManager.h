#pragma once
// The game's analytics event names and its front to the analytics service. Other code reads
// the names from here and never spells them. Constraint events are logged at most once per
// run for a given key; all such events share one list of used keys.

#include <string>
#include <vector>

class FirebaseManager {
public:
    static inline const std::string m_Reward_nextlevel = "Reward_nextlevel";
    static inline const std::string m_Reward_morewall = "Reward_morewall";
    static inline const std::string m_Reward_backstep = "Reward_backstep";
    static inline const std::string m_play_level = "play_level";
    static inline const std::string m_lose_level = "lose_level";
    static inline const std::string m_win_level = "win_level";
    static inline const std::string m_open_app = "open_app";
    static inline const std::string m_af_AOA = "af_AOA";
    static inline const std::string m_af_inters = "af_inters";
    static inline const std::string m_inter_attempt = "inter_attempt";
    static inline const std::string m_af_reward = "af_reward";
    static inline const std::string m_reward_attempt = "reward_attempt";
    static inline const std::string m_reward_skin = "reward_skin";
    static inline const std::string m_reward_background = "reward_background";
    static inline const std::string m_reward_cage = "reward_cage";
    static inline const std::string m_pass_level_5 = "pass_level_5";
    static inline const std::string m_pass_level_10 = "pass_level_10";
    static inline const std::string m_pass_level_20 = "pass_level_20";
    static inline const std::string m_pass_level_30 = "pass_level_30";
    static inline const std::string m_pass_level_40 = "pass_level_40";
    static inline const std::string m_pass_level_50 = "pass_level_50";

    static void LogEvent(const std::string& eventName);
    static void LogEvent(const std::string& eventName, const std::string& ParameterName,
                         const std::string& ParameterValue);
    static void LogEventConstraint(const std::string& EventName, const std::string& ConstraintExclusive);
    static void LogEventConstraint(const std::string& EventName, const std::string& ParameterName,
                                   const std::string& ParameterValue, const std::string& ConstraintExclusive);

    // The "level" parameter value for level n: "level_" + n.
    static std::string LevelParam(int level) { return "level_" + std::to_string(level); }

    // A new run of the app starts with no used keys.
    static void ResetConstraints();

private:
    static bool UseConstraint(const std::string& key);
    static std::vector<std::string>& Constraints();
};
