#pragma once
// The log the user has selected for viewing: its key fields and one record
// object per log kind. The main window holds one for its navigator, detail
// views, browse table and graph; the trend search window holds another.
// Windows fill it when a log is selected and read it when they show, print
// or delete that log; Types tells which object belongs to the selected log.
//
// The record objects are shared: replacing or clearing one lets go of this
// record's hold on the object held before. The record classes belong to their
// own log kinds and are only named here.

#include <QString>

#include <memory>

class clsInterval;
class clsAlarm;
class clsHistory;
class clsAlarmEvent;
class clsTroubleEvent;
class clsPowerEvent;
class clsSnapShot;
class clsLeak;
class clsSettingEvent;

class BrowseDatasType {
public:
    qint64 SeqNo = 0;                          // Log_head SeqNo of the selected log
    int Types = 0;                             // Log_head Types, the kind code of the selected log
    QString Keys;                              // tree or list key of the selected item
    QString Sql;                               // the query text that selected the log
    std::shared_ptr<clsInterval> Interval;     // interval or bar-hole trend
    std::shared_ptr<clsAlarm> Alarm;           // alarm trend
    std::shared_ptr<clsHistory> History;       // calibration or bump test
    std::shared_ptr<clsAlarmEvent> AlarmEvent; // alarm events
    std::shared_ptr<clsTroubleEvent> Trouble;  // trouble events
    std::shared_ptr<clsPowerEvent> Power;      // power on/off
    std::shared_ptr<clsSnapShot> Snap;         // snapshot
    std::shared_ptr<clsLeak> Leak;             // leak check
    std::shared_ptr<clsSettingEvent> Setting;  // setting changes
    std::shared_ptr<clsSnapShot> Benzene;      // benzene-mode snapshot

    QString ModelName() const { return m_ModelName; }

    // Stores the model name and hands it to the alarm trend record, which
    // uses it in its own Log_head lookups; a new, empty alarm trend record is
    // made first when none is held. The same record is kept on later calls.
    // (A template only so that this header needs no clsAlarm definition: the
    // caller includes "records/clsAlarm.h"; call it as setModelName(name).)
    template <class AlarmRecord = clsAlarm>
    void setModelName(const QString &name)
    {
        m_ModelName = name;
        if (!Alarm)
            Alarm = std::make_shared<AlarmRecord>();
        static_cast<AlarmRecord &>(*Alarm).setModelName(name);
    }

private:
    QString m_ModelName;
};
