#pragma once
// The contents of one calibration report as the report window shows them and
// the page prints them, under the names of the window's controls: the fixed
// captions, the value labels, the six gas columns of the result table, the
// operator's seven texts and the alignment choice. Plain values, so the fill
// and the page are built and tested without a window.

#include <QString>

#include <array>

struct CertificateFields {
    static constexpr int kGasColumns = 6;
    using GasRow = std::array<QString, kGasColumns>;

    // Row captions of the table, Label2(0..10).
    std::array<QString, 11> Label2{QStringLiteral("ISSUE DATE"),
                                   QStringLiteral("LABORATORY NAME"),
                                   QStringLiteral("LABORATORY ADDRESS"),
                                   QStringLiteral("REPORT NUMBER"),
                                   QStringLiteral("GAS DETECTOR DATA"),
                                   QStringLiteral("STANDARD OR REGULATION USED"),
                                   QStringLiteral("TRACEABILITY"),
                                   QStringLiteral("CALIBRATION RESULT"),
                                   QStringLiteral("ENVIRONMENTAL CONDITIONS"),
                                   QStringLiteral("OBSERVATIONS"),
                                   QStringLiteral("EXECUTOR")};
    // Sub-row captions of the gas detector data, Label3(0..4).
    std::array<QString, 5> Label3{QStringLiteral("Serial"), QStringLiteral("Manufacturer"),
                                  QStringLiteral("Model"), QStringLiteral("Station ID"),
                                  QStringLiteral("User ID")};
    // Item captions of the result table, Label4(0..5).
    std::array<QString, 6> Label4{QStringLiteral("GAS"),
                                  QStringLiteral("Range"),
                                  QStringLiteral("Gas concentration"),
                                  QStringLiteral("Reading before calibration"),
                                  QStringLiteral("Reading after calibration"),
                                  QStringLiteral("Result")};

    QString lblDate_val, lblNumber_val, lblSerial_val, lblManu_val, lblModel_val, lblStation_val, lblUser_val;
    GasRow lblGas, lblGasRange, lblGasCons, lblGasBefore, lblGasAfter, lblResult;

    // The operator's texts, lines separated by CR LF.
    QString txtLABO_NAME, txtLABO_ADR, txtSTD, txtTRACE, txtENV, txtOBSERV, txtEXEC;
    // Left-aligned texts (else centred).
    bool optLeft = true;
};
