/*
 * Gathers save requests on one component that outlives scene changes and writes them through each
 * entry's own save function. The fixed step, a pause and quitting all end in Flush.
 */
#include "progress/DataPersistentSaveSchedule.h"

DataPersistentSaveSchedule* DataPersistentSaveSchedule::Instance() {
    if (auto* existing = _instance.Get()) return existing;
    engine::Node* node = engine::Node::Create("DataPersistentSaveSchedule");
    node->DontDestroyOnLoad();
    _instance = node->AddComponent<DataPersistentSaveSchedule>();
    return _instance.Get();
}

void DataPersistentSaveSchedule::Enqueue(Instruction instruction) {
    // One entry per object: a later request for it keeps the first one's path.
    for (const auto& queued : queueSave) {
        if (queued.data == instruction.data) return;
    }
    queueSave.push_back(std::move(instruction));
}

void DataPersistentSaveSchedule::FixedUpdate() {
    // The cooldown starts at 0, so the first step flushes at once. With steps of 0.02 s it then
    // runs 0.03, 0.01, -0.01 and flushes on the third.
    cooldownSave -= engine::Time::deltaTime();
    if (cooldownSave > 0) return;
    cooldownSave = 0.05f;
    Flush();
}

bool DataPersistentSaveSchedule::Flush() {
    for (const auto& ins : queueSave) {
        // Entries written before the failing one stay queued too, so the next flush writes them
        // again.
        if (ins.save && !ins.save(ins.path, ins.data, ins.saveInPersistent)) return false;
    }
    queueSave.clear();
    return true;
}

void DataPersistentSaveSchedule::OnApplicationPause(bool paused) {
    if (paused) Flush();
}

void DataPersistentSaveSchedule::OnApplicationQuit() { Flush(); }
