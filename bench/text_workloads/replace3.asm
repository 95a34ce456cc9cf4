; s = string_repeat("日本語字,", 1000); 1000 steps: t = string_replace_all(s, ",", ";");
; t = string_replace_all(t, "本", "xy"); t = string_replace(t, "語", ""); total += string_length(t)
        push.i 1000
        conv.i.v
        push.s "日本語字,"
        conv.s.v
        call.i string_repeat(argc=2)
        pop.v.v local.s
        push.i 0
        conv.i.v
        pop.v.v local.total
        push.i 0
        conv.i.v
        pop.v.v local.i
top:    push.l.v local.i
        push.i 1000
        set.i.v lt
        bf done
        push.s ";"
        conv.s.v
        push.s ","
        conv.s.v
        push.l.v local.s
        call.i string_replace_all(argc=3)
        pop.v.v local.t
        push.s "xy"
        conv.s.v
        push.s "本"
        conv.s.v
        push.l.v local.t
        call.i string_replace_all(argc=3)
        pop.v.v local.t
        push.s ""
        conv.s.v
        push.s "語"
        conv.s.v
        push.l.v local.t
        call.i string_replace(argc=3)
        pop.v.v local.t
        push.l.v local.total
        push.l.v local.t
        call.i string_length(argc=1)
        add.v.v
        pop.v.v local.total
        push.l.v local.i
        push.i 1
        add.i.v
        pop.v.v local.i
        b top
done:   push.l.v local.total
        call.i show_debug_message(argc=1)
        popz.v
        exit.i
