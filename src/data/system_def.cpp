/*
 * Holds the process-wide TSystemDef and TAppInfoRec, each built on first access.
 */
#include "data/system_def.h"

namespace karuneo::data {

TSystemDef& SystemDef() {
    static TSystemDef def;
    return def;
}

TAppInfoRec& AppInfo() {
    static TAppInfoRec rec = DefaultAppInfo();
    return rec;
}

}  // namespace karuneo::data
