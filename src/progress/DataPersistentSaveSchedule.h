#pragma once
// The deferred-save queue of DataPersistent. Requests are kept in order and flushed on the
// fixed step at most once every 0.05 s; each object is queued once (by identity, whatever
// path a later request names), and is written with its state at flush time. A flush whose
// write fails stops there and keeps the whole queue for the next flush. Pending saves are
// also flushed when the app is paused or quits, so they are not lost.

#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "progress/DataPersistent.h"

class DataPersistentSaveSchedule : public engine::Component {
public:
    struct Instruction {
        std::string path;
        std::shared_ptr<const void> data;
        bool saveInPersistent = true;
        DataPersistent::ErasedSave save = nullptr;  // SaveDataNoWait of data's own type
    };

    // The shared instance, made on first use as the object "DataPersistentSaveSchedule".
    static DataPersistentSaveSchedule* Instance();

    template <class T>
    static void QueueSave(const std::string& path, std::shared_ptr<T> data, bool saveInPersistentFolder) {
        Instance()->Enqueue(
            Instruction{path, std::shared_ptr<const void>(std::move(data)), saveInPersistentFolder, &DataPersistent::SaveErased<T>});
    }
    void Enqueue(Instruction instruction);

    float cooldownSave = 0;
    std::vector<Instruction> queueSave;

    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Writes every queued entry in order and empties the queue; on a failed write keeps the
    // whole queue and returns false.
    bool Flush();

private:
    static inline engine::Ref<DataPersistentSaveSchedule> _instance;
};
