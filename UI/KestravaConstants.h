#pragma once

// Values that several parts of the module read or write: the item-data roles
// of the host device tree and of the call-record list, the device kinds that
// have doors, the event codes of the rows the page makes itself, and the
// classes of event rows.

// Item-data roles of the host device tree's items.
enum TreeItemRole {
    TreeRole_NodeId = 1057,     // node id, int64; a device node's device id
    TreeRole_NodeType = 1058,   // TreeNodeType, int
    TreeRole_DeviceKind = 1059, // Corvex::EM_SIPDEV_TYPE of a device node
};

// Node types under TreeRole_NodeType.
enum TreeNodeType {
    TreeNode_Device = 2,
    TreeNode_BuildingLevel0 = 256, // levels 0 to 2 of the host's buildings
    TreeNode_BuildingLevel1 = 257,
    TreeNode_BuildingLevel2 = 258,
};

// Item-data roles of the call-record list.
enum RecordItemRole {
    RecordRole_Record = 257, // the row's whole TarvelModel::VIRecordInfo
    RecordRole_Sort = 258,   // the value the column sorts by
};

// Device kinds (Corvex::EM_SIPDEV_TYPE) with doors: Zelk, fence, villa,
// second-confirmation and apartment Zelk stations.
constexpr bool IsDoorKind(int kind)
{
    return kind == 0 || kind == 2 || kind == 4 || kind == 5 || kind == 6;
}

// Host device type of a door station, whose one door is channel 0.
constexpr int kHostTypeDoorStation = 10;

// Event codes of the rows the page makes itself; the host's codes are the
// event code table's.
enum PageEventCode {
    EventCode_DeviceOffline = 10000,
    EventCode_CloseDoorFailed = 10001,
    EventCode_OpenDoorFailed = 10003,
    EventCode_CloseAllDoors = 10004,
    EventCode_RemoteClose = 10005,
    EventCode_DoorCommandFirst = 20000, // 20000 to 20002: door commands
    EventCode_AlwaysOpen = 20001,
    EventCode_DoorReset = 20002,
};

constexpr bool IsDoorCommandCode(int code)
{
    return code >= EventCode_DoorCommandFirst && code <= EventCode_DoorReset;
}

// Event classes: which list a row goes to.
enum EventListType {
    EventList_Alarm = 0,     // the alarm table
    EventList_Hidden = 1,    // not listed, not stored
    EventList_AccessCtl = 2, // the access-event table
};

// Times of event rows, as the tables show them and the host stores them.
constexpr char kEventTimeFormat[] = "yyyy-MM-dd hh:mm:ss";
