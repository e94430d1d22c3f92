// The medical-imaging physics rows of the dispatch table: one per capability, its key
// and its inputs exactly as the pack lists them. Any order: the table sorts
// the rows of every topic by key (src/procedures/arms.cpp).
#pragma once

#include "hvnc/procedure.h"
#include "procedures/imaging/imaging.h"

namespace hvnc {

inline constexpr ProcedureArm kImagingArms[] = {
    // X-ray, CT and resolution.
    HVNC_ARM(hvnc_xray_attenuation_layers, "I0", "mu_rho", "rho", "x"),
    HVNC_ARM(hvnc_hounsfield_units, "mu", "mu_water", or_default("mu_air", 0.0)),
    HVNC_ARM(hvnc_gaussian_psf_mtf, "fwhm", "f"),
    // Ultrasound.
    HVNC_ARM(hvnc_ultrasound_wavelength, "f", or_default("c", 1540.0)),
    HVNC_ARM(hvnc_ultrasound_interface, "Z1", "Z2"),
    HVNC_ARM(hvnc_ultrasound_matching_layer, "Z1", "Zm", "Z2", "d", "c_m", "f"),
    // MRI signals and fits.
    HVNC_ARM(hvnc_mri_spin_echo_signal, "M0", "TR", "TE", "T1", "T2"),
    HVNC_ARM(hvnc_mri_spoiled_gradient_echo, "M0", "TR", "TE", "T1", "T2star", "alpha"),
    HVNC_ARM(hvnc_mri_inversion_recovery, "T1", "TR", "TI"),
    HVNC_ARM(hvnc_mri_ernst_angle, "TR", "T1"),
    HVNC_ARM(hvnc_mri_t2_fit, "TE", "S"),
    HVNC_ARM(hvnc_mri_adc_fit, "b", "S"),
    // The proton's ratio is the body's own default (None here), the same in
    // both runs of the self-check.
    HVNC_ARM(hvnc_larmor_frequency, "B", or_none("gamma_bar")),
    HVNC_ARM(hvnc_snr_averaging, "SNR1", or_none("N"), or_none("SNR_target")),
};

}  // namespace hvnc
