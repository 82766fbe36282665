; The play benchmark's anchor: a trivial 70 Hz mode-13h loop. Each frame waits
; for the start of vertical retrace, then fills A000:0000 with bands that move
; by one colour a frame (one colour a row, a doubleword store at a time, so the
; fill fits well inside a frame at the emulator's default speed).
; Any key ends it, back in text mode.
;   nasm -f bin -o MODE13.COM mode13.asm
; With -DROWS=1 only the top row changes (the screen's other rows stay black).
%ifndef ROWS
%define ROWS 200
%endif
        cpu 386
        org 100h
        mov ax, 0013h
        int 10h
        mov ax, 0A000h
        mov es, ax
        cld
        xor bl, bl              ; the frame's first colour
frame:
        mov dx, 03DAh
.out:   in al, dx               ; wait for the end of a retrace in progress...
        test al, 8
        jnz .out
.in:    in al, dx               ; ...then for the next one to begin
        test al, 8
        jz .in
        xor di, di
        mov dx, ROWS
.row:   mov al, bl
        add al, dl              ; the row's colour: frame + row
        mov ah, al
        mov si, ax
        shl eax, 16
        mov ax, si
        mov cx, 80
        rep stosd
        dec dx
        jnz .row
        inc bl
        mov ah, 1               ; a key waiting?
        int 16h
        jz frame
        xor ah, ah
        int 16h
        mov ax, 0003h
        int 10h
        mov ax, 4C00h
        int 21h
