#pragma once
// Operations of the clone drivers and the result codes of a clone request. The numbers
// are fixed: the clone error box picks its message variant by the code.
#include <cstdint>

// The operation of a driver request (the op of its result).
enum CloneOp : int32_t {
    CDOP_None = 0,
    CDOP_Search = 1,
    CDOP_Identify = 2,
    CDOP_Read = 3,
    CDOP_Write = 4,
    CDOP_AdjustValue = 5, // adjustment driver: one value
    CDOP_AdjustItems = 6, // adjustment driver: an item table
    CDOP_SetClock = 9,
    CDOP_ClonePassword = 10,
    CDOP_Command84 = 11, // initialise the radio
};

// Result codes; 0 is success. No driver sets 12 or 13: they are the error box's variants
// for callers that report a radio they could not identify or a request left unfinished.
enum CloneError : int32_t {
    CDERR_Ok = 0,
    CDERR_PortOpen = 2,   // the port or connection could not be opened; also "never completed"
    CDERR_Echo = 4,       // an echo byte differed, or did not come back in time
    CDERR_Timeout = 5,
    CDERR_BadFrame = 6,   // malformed or unexpected frame, bad checksum or hex text, 0xFA
    CDERR_EndCount = 7,   // end frame named right, frame count different
    CDERR_Missing = 8,    // read: wanted bytes missing
    CDERR_OutOfRange = 9, // read: a byte outside the image or the wanted ranges
    CDERR_WriteEnd = 10,  // write: bad end answer
    CDERR_Identify = 11,  // wrong radio (model, sub code or information block)
    CDERR_NotIdentified = 12, // the radio could not be identified
    CDERR_Unfinished = 13,    // the request could not be completed
    CDERR_InfoBlock = 14, // unsupported memory-map revision
    CDERR_ImageCheck = 15,
    CDERR_ImageNewer = 16, // read: the image was written by a newer program
    CDERR_SerialWrite = 17, // the line failed to take the bytes
    CDERR_PortSearch = 18,  // no port answered
    CDERR_Variant = 19,     // the radio is another variant than the document
    CDERR_Password = 20,    // clone password refused
};

// What ended a failed request, where its code alone would leave a person guessing: the
// code stays what the request's checks made it, and the clone error box names this instead.
enum class CloneCause : int32_t {
    None = 0,
    PeerClosed = 1, // the other end closed (or reset) the network connection
    LineLost = 2,   // the serial device hung up or went away
    Overrun = 3,    // a read's data went on past all that its ranges can hold
};
